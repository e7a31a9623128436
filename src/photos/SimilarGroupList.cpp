/*
 * Serves photo groups to a QML view from its own copy of the list, so a change made by the owner
 * shows only after reset() or update() hands it over. A reset replaces all rows, while an update
 * swaps one group in place and keeps the row count. The first photo of a group is presented as its
 * keeper.
 */
#include "photos/SimilarGroupList.h"

#include "foundation/Format.h"

#include <QFileInfo>
#include <QUrl>

SimilarGroupList::SimilarGroupList(QObject *parent)
    : QAbstractListModel(parent)
{
}

int SimilarGroupList::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_groups.size());
}

QVariantMap SimilarGroupList::photoValues(const SimilarPhotos::Photo &photo, bool keeper)
{
    QString dimensions;
    // With no known pixel size the text stays empty; a photo 4032 wide and 3024 high gives
    // "4032×3024".
    if (photo.pixels) {
        dimensions = QStringLiteral("%1×%2").arg(qint64(photo.pixels->width())).arg(qint64(photo.pixels->height()));
    }
    return {
        {QStringLiteral("id"), photo.id.toString(QUuid::WithoutBraces)},
        {QStringLiteral("url"), QUrl::fromLocalFile(photo.url)},
        {QStringLiteral("path"), photo.url},
        {QStringLiteral("name"), QFileInfo(photo.url).fileName()},
        {QStringLiteral("dimensions"), dimensions},
        {QStringLiteral("sizeText"), formatBytes(photo.size)},
        {QStringLiteral("selected"), photo.selected},
        {QStringLiteral("keeper"), keeper},
        {QStringLiteral("distance"), double(photo.distance)},
    };
}

QVariant SimilarGroupList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SimilarPhotos::Group &group = m_groups.at(index.row());
    switch (role) {
    case CountRole:
        return int(group.photos.size());
    case SavingRole:
        return formatBytes(group.saving());
    case PhotosRole: {
        QVariantList photos;
        photos.reserve(group.photos.size());
        for (qsizetype i = 0; i < group.photos.size(); ++i)
            photos << photoValues(group.photos.at(i), i == 0);
        return photos;
    }
    case AllButFirstRole: {
        for (qsizetype i = 0; i < group.photos.size(); ++i) {
            // For three photos the one pattern that passes is unmarked, marked, marked.
            if (group.photos.at(i).selected != (i > 0))
                return false;
        }
        return true;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> SimilarGroupList::roleNames() const
{
    return {
        {CountRole, "count"},
        {SavingRole, "saving"},
        {PhotosRole, "photos"},
        {AllButFirstRole, "allButFirst"},
    };
}

void SimilarGroupList::reset(const QList<SimilarPhotos::Group> &groups)
{
    beginResetModel();
    m_groups = groups;
    endResetModel();
}

void SimilarGroupList::update(int row, const SimilarPhotos::Group &group)
{
    if (row < 0 || row >= m_groups.size())
        return;
    m_groups[row] = group;
    const QModelIndex changed = index(row);
    // No roles are named, so views reread the whole row: one flipped mark can change both the
    // photos and allButFirst.
    emit dataChanged(changed, changed);
}

#include "moc_SimilarGroupList.cpp"
