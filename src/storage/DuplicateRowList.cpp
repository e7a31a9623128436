/*
 * Maps flat row numbers to a group and a copy, and answers each role from the model's current
 * groups. The rows hold only indices, no file data, so they must match the model: reload() has to
 * follow any change in the number or order of groups or copies before data() is asked again.
 * groupChanged() is enough when a group keeps its number of copies.
 */
#include "storage/DuplicateRowList.h"

#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "storage/BigFilesModel.h"
#include "storage/DuplicateChoice.h"

#include <QUrl>

DuplicateRowList::DuplicateRowList(const BigFilesModel &model, QObject *parent)
    : QAbstractListModel(parent)
    , m_model(model)
{
}

int DuplicateRowList::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DuplicateRowList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row row = m_rows.at(index.row());
    const DuplicateGroup &group = m_model.groups().at(row.group);
    const bool header = row.copy < 0;
    // A header borrows the group's first file, so the name, path and folder roles answer there
    // too; a group must therefore hold at least one file.
    const LargeFile &file = group.files.at(header ? 0 : row.copy);
    switch (role) {
    case HeaderRole:
        return header;
    case GroupRole:
        return row.group;
    case CopyRole:
        return row.copy;
    case NameRole:
        return oneLineName(FS::lastComponent(file.url));
    case UrlRole:
        return QUrl::fromLocalFile(file.url);
    case PathRole:
        return file.url;
    case FolderRole:
        return oneLineName(FS::tildePath(file.url.left(file.url.lastIndexOf(u'/'))));
    case CopiesLineRole:
        return Lang::isEnglish()
                   ? QStringLiteral("%1 identical copies · %2 each")
                         .arg(group.files.size())
                         .arg(formatBytes(group.size))
                   : QStringLiteral("%1 份一模一样 · 每份 %2").arg(group.files.size()).arg(formatBytes(group.size));
    case FootprintRole:
        return Lang::pick("预计重复占用 ", "Estimated duplicate footprint ") + formatBytes(group.reclaimable());
    case ProjectRole:
        return m_model.isProjectGroup(row.group);
    case ModifiedRole: {
        if (header || !file.modified)
            return QString();
        return Lang::pick("修改于 ", "Modified ") + formatDayAndTime(*file.modified);
    }
    case SelectedRole:
        return !header && file.selected;
    case KeptRole:
        return !header && m_model.keptURL(row.group) == file.url;
    case ExcludedRole:
        return !header && DuplicateChoice::isExcluded(group, file.url);
    case CheckableRole:
        // An unset retainedURL differs from every path, so until a copy is marked, each one that
        // is not excluded can be checked.
        return !header && group.retainedURL != file.url && !DuplicateChoice::isExcluded(group, file.url);
    case LastRole:
        return !header && row.copy == group.files.size() - 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> DuplicateRowList::roleNames() const
{
    return {{HeaderRole, "header"},
            {GroupRole, "group"},
            {CopyRole, "copy"},
            {NameRole, "name"},
            {UrlRole, "url"},
            {PathRole, "path"},
            {FolderRole, "folder"},
            {CopiesLineRole, "copiesLine"},
            {FootprintRole, "footprint"},
            {ProjectRole, "project"},
            {ModifiedRole, "modified"},
            {SelectedRole, "selected"},
            {KeptRole, "kept"},
            {ExcludedRole, "excluded"},
            {CheckableRole, "checkable"},
            {LastRole, "last"}};
}

void DuplicateRowList::reload()
{
    const int before = int(m_rows.size());
    beginResetModel();
    m_rows.clear();
    m_firstRow.clear();
    const QList<DuplicateGroup> &groups = m_model.groups();
    // Groups of 2 and 3 copies give rows 0 to 2 and 3 to 6, headers included, and m_firstRow holds
    // 0 and 3.
    for (int g = 0; g < groups.size(); ++g) {
        m_firstRow << int(m_rows.size());
        m_rows.append({g, -1});
        for (int c = 0; c < groups.at(g).files.size(); ++c)
            m_rows.append({g, c});
    }
    endResetModel();
    // A reset does not notify the count property, so it is signalled here, and only when the
    // number differs.
    if (before != m_rows.size())
        emit countChanged();
}

void DuplicateRowList::groupChanged(int group)
{
    if (group < 0 || group >= m_firstRow.size())
        return;
    const int first = m_firstRow.at(group);
    // The header sits at first, so adding the number of copies lands on the last copy: a header at
    // 3 with 3 copies ends at 6. The count comes from the model, so it must still be the one
    // reload() saw.
    const int last = first + int(m_model.groups().at(group).files.size());
    // No roles are named, so views refresh all of them, the header's footprint included.
    emit dataChanged(index(first), index(last));
}

#include "moc_DuplicateRowList.cpp"
