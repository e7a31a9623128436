/*
 * Turns a list of page identifiers into rows for a view. setPages() parses and stores them as Page
 * values, and data() asks the stored value for each role on every read, so no title is cached. A
 * language change therefore only has to announce the title roles again.
 */
#include "app/PageListModel.h"

#include "foundation/CoreSettings.h"

PageListModel::PageListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    CoreSettings::language.onChanged(this, [this] {
        // An empty list has no last row to name; with three pages the range is rows 0 to 2.
        if (!m_pages.isEmpty())
            emit dataChanged(index(0), index(int(m_pages.size()) - 1), {TitleRole, Qt::DisplayRole});
    });
}

QStringList PageListModel::pages() const
{
    QStringList ids;
    for (Page page : m_pages)
        ids << page.rawValue();
    return ids;
}

void PageListModel::setPages(const QStringList &ids)
{
    QList<Page> pages;
    for (const QString &id : ids) {
        if (const std::optional<Page> page = Page::fromRawValue(id))
            pages << *page;
    }
    // Compared after unknown identifiers are dropped, so adding only such a one causes no reset.
    // Duplicates stay as separate rows.
    if (pages == m_pages)
        return;
    beginResetModel();
    m_pages = pages;
    endResetModel();
    emit pagesChanged();
}

int PageListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_pages.size());
}

QVariant PageListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Page page = m_pages.at(index.row());
    switch (role) {
    case PageIDRole:
        return page.rawValue();
    case Qt::DisplayRole:
    case TitleRole:
        return page.title();
    case SymbolRole:
        return page.symbol();
    case AccentRole:
        return page.accent();
    case UnreadCountRole:
        return page.unreadCount();
    case IsSectionRole:
        return page.isSection();
    default:
        return {};
    }
}

QHash<int, QByteArray> PageListModel::roleNames() const
{
    return {
        {PageIDRole, "pageID"},           {TitleRole, "title"},         {SymbolRole, "symbol"}, {AccentRole, "accent"},
        {UnreadCountRole, "unreadCount"}, {IsSectionRole, "isSection"},
    };
}

#include "moc_PageListModel.cpp"
