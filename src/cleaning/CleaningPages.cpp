/*
 * Creates the four cleaning page models as children of one lazily built object, which C++ and QML
 * share.
 */
#include "cleaning/CleaningPages.h"

#include "cleaning/JunkModel.h"

CleaningPages::CleaningPages(QObject *parent)
    : QObject(parent)
    , m_junk(new JunkModel(this))
    , m_chat(new ChatModel(this))
    , m_slimmer(new SlimModel(this))
    , m_privacy(new PrivacyModel(this))
{
}

CleaningPages &CleaningPages::shared()
{
    static CleaningPages *instance = new CleaningPages;
    return *instance;
}

CleaningPages *CleaningPages::create(QQmlEngine *, QJSEngine *)
{
    CleaningPages *pages = &shared();
    // Keeps the QML engine from deleting an instance that C++ code still uses.
    QJSEngine::setObjectOwnership(pages, QJSEngine::CppOwnership);
    return pages;
}

#include "moc_CleaningPages.cpp"
