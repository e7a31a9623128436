/*
 * Presents a copy of the review's files as a flat list model for QML. The owner pushes changes in
 * through reset or refresh, and the views read them back by role.
 */
#include "apps/UninstallerItems.h"

#include <QUrl>

UninstallerItems::UninstallerItems(QObject *parent)
    : QAbstractListModel(parent)
{
}

int UninstallerItems::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant UninstallerItems::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const FileItem &item = m_items.at(index.row());
    switch (role) {
    case UrlRole:
        return QUrl::fromLocalFile(item.url);
    case Qt::DisplayRole:
    case PathRole:
        return item.url;
    case SizeRole:
        return double(item.size);
    case SelectedRole:
        return item.selected;
    case NoteRole:
        return item.note ? QVariant(*item.note) : QVariant();
    case KindRole:
        return int(item.kind.value());
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> UninstallerItems::roleNames() const
{
    return {{UrlRole, "url"},           {PathRole, "path"}, {SizeRole, "size"},
            {SelectedRole, "selected"}, {NoteRole, "note"}, {KindRole, "kind"}};
}

void UninstallerItems::reset(const QList<FileItem> &items)
{
    beginResetModel();
    m_items = items;
    endResetModel();
}

void UninstallerItems::refresh(const QList<FileItem> &items)
{
    // dataChanged cannot express added or removed rows, so a different count needs a full reset.
    if (items.size() != m_items.size()) {
        reset(items);
        return;
    }
    m_items = items;
    // Views are told only about the selection, so callers must pass the same files in the same
    // order.
    if (!m_items.isEmpty())
        emit dataChanged(index(0), index(int(m_items.size()) - 1), {SelectedRole});
}

#include "moc_UninstallerItems.cpp"
