#pragma once

#include "photos/SimilarPhotos.h"

#include <QAbstractListModel>
#include <QQmlEngine>

// The groups of the similar-photos page as a list for its cards: one row per
// group with its photos as a list of plain values the tiles read.
class SimilarGroupList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by SimilarModel")
public:
    enum Role {
        CountRole = Qt::UserRole + 1, // photos in the group
        SavingRole,                   // bytes freed by all but the first, as text
        PhotosRole,                   // list of maps, one per photo
        AllButFirstRole,              // every photo but the first is marked and the first is not
    };

    explicit SimilarGroupList(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows `groups`, replacing what was shown.
    void reset(const QList<SimilarPhotos::Group> &groups);
    // One group's photos changed (marks).
    void update(int row, const SimilarPhotos::Group &group);

    // One photo as the tile reads it.
    static QVariantMap photoValues(const SimilarPhotos::Photo &photo, bool keeper);

private:
    QList<SimilarPhotos::Group> m_groups;
};
