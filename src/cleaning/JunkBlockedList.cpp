/*
 * Presents the blocked junk items to a view as a capped list. An entry stores positions into the
 * page's junk categories plus a reason, so name, path, size and selection are read live from the
 * junk model whenever a view asks. update() takes in a new list and tells views either to refresh
 * values or to rebuild.
 */
#include "cleaning/JunkBlockedList.h"

#include "cleaning/JunkModel.h"
#include "cleaning/JunkPage.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"

#include <QUrl>
#include <algorithm>

JunkBlockedList::JunkBlockedList(JunkPage *page)
    : QAbstractListModel(page)
    , m_page(page)
{
}

int JunkBlockedList::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent yields zero rows. With 250 entries this
    // returns 200, and moreText() reports the other 50.
    return parent.isValid() ? 0 : int(std::min<qsizetype>(m_entries.size(), rowCap));
}

QHash<int, QByteArray> JunkBlockedList::roleNames() const
{
    return {
        {CategoryIndexRole, "categoryIndex"},
        {ItemIndexRole, "itemIndex"},
        {NameRole, "name"},
        {ReasonRole, "reason"},
        {PathRole, "path"},
        {UrlRole, "url"},
        {SizeTextRole, "sizeText"},
        {SelectedRole, "selected"},
        {DeselectTextRole, "deselectText"},
        {FileUrlRole, "fileUrl"},
    };
}

QVariant JunkBlockedList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_page->junk())
        return {};
    const Entry &e = m_entries.at(index.row());
    const QList<JunkCategory> &cats = m_page->junk()->categories();
    // Entries are only replaced by update(), so their positions can outlast a change in the
    // categories; a position past the end yields an empty value instead of an out-of-range read.
    if (e.category >= cats.size() || e.item >= cats.at(e.category).items.size())
        return {};
    const FileItem &item = cats.at(e.category).items.at(e.item);
    switch (role) {
    case CategoryIndexRole:
        return e.category;
    case ItemIndexRole:
        return e.item;
    case NameRole:
        return m_page->rows().info(item).displayName;
    case ReasonRole:
        return e.reason;
    case PathRole:
        return m_page->rows().info(item).tildePath;
    case UrlRole:
        return item.url;
    case SizeTextRole:
        return formatBytes(item.size);
    case SelectedRole:
        return item.selected;
    case DeselectTextRole:
        return Lang::pick("将跳过 · 取消勾选", "Will skip · Deselect");
    case FileUrlRole:
        return QUrl::fromLocalFile(item.url);
    default:
        return {};
    }
}

QString JunkBlockedList::moreText() const
{
    const qsizetype r = m_entries.size() - rowCap;
    if (r <= 0)
        return {};
    return Lang::pick(QStringLiteral("另有 %1 项").arg(r), QStringLiteral("%1 more").arg(r));
}

void JunkBlockedList::update(const QList<Entry> &entries)
{
    auto same = [](const QList<Entry> &a, const QList<Entry> &b) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i].category != b[i].category || a[i].item != b[i].item || a[i].reason != b[i].reason)
                return false;
        return true;
    };
    if (same(entries, m_entries)) {
        // Equal entries can still point at items whose size or selection has changed, so the shown
        // rows are re-read without a reset, which would make views rebuild their delegates.
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1));
        return;
    }
    beginResetModel();
    m_entries = entries;
    endResetModel();
    emit countChanged();
}

#include "moc_JunkBlockedList.cpp"
