#pragma once

#include "photos/PhotoPrivacyModel.h"
#include "photos/PhotoSlimModel.h"
#include "photos/SimilarModel.h"

#include <QObject>
#include <QQmlEngine>

// The page models of the photos module, created once and never replaced.
// QML sees the shared instance as `PhotosPages`.
class PhotosPages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(SimilarModel *similar READ similar CONSTANT)
    Q_PROPERTY(PhotoSlimModel *slim READ slim CONSTANT)
    Q_PROPERTY(PhotoPrivacyModel *privacy READ privacy CONSTANT)
public:
    static PhotosPages &shared();
    static PhotosPages *create(QQmlEngine *, QJSEngine *);

    SimilarModel *similar() const { return m_similar; }
    PhotoSlimModel *slim() const { return m_slim; }
    PhotoPrivacyModel *privacy() const { return m_privacy; }

private:
    // One instance, shared(): QML's singleton asks create() for it.
    explicit PhotosPages(QObject *parent = nullptr);
    SimilarModel *m_similar = nullptr;
    PhotoSlimModel *m_slim = nullptr;
    PhotoPrivacyModel *m_privacy = nullptr;
};
