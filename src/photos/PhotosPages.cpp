/*
 * Builds the three page models as children of one object created on first use, which C++ reaches
 * through shared() and QML through create().
 */
#include "photos/PhotosPages.h"

PhotosPages::PhotosPages(QObject *parent)
    : QObject(parent)
    , m_similar(new SimilarModel(this))
    , m_slim(new PhotoSlimModel(this))
    , m_privacy(new PhotoPrivacyModel(this))
{
}

PhotosPages &PhotosPages::shared()
{
    static PhotosPages *instance = new PhotosPages;
    return *instance;
}

PhotosPages *PhotosPages::create(QQmlEngine *, QJSEngine *)
{
    PhotosPages *pages = &shared();
    // The engine would otherwise own the singleton and delete it on shutdown, leaving shared()
    // with a dangling reference.
    QJSEngine::setObjectOwnership(pages, QJSEngine::CppOwnership);
    return pages;
}

#include "moc_PhotosPages.cpp"
