/*
 * Keeps the list of sidebar entries in step with the switches and the selection. Each setter
 * stores its input first, because update() reads the members, and emits its own signal last, so
 * handlers find the rows already current. update() computes the new list, applies the difference
 * as row removals and insertions, then announces all remaining values. data() reads row titles,
 * unread counts and the selection at the time of the call, so a language or guard change needs
 * nothing more than update().
 */
#include "app/SidebarModel.h"

#include "foundation/CoreSettings.h"
#include "security/ChangeGuard.h"

namespace {

// Entries are the same row when they show the same thing; their other values
// (padding, entrance, titles) are announced as changed data.
bool sameEntry(const SidebarLayout::Entry &a, const SidebarLayout::Entry &b)
{
    // The kind has to be compared too: the first header and the dashboard row both carry
    // Page::dashboard.
    return a.kind == b.kind && a.page == b.page;
}

} // namespace

SidebarModel::SidebarModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // Page::settings stands for "no sidebar page" here and in update(): it is in none of the
    // groups, so it neither adds a row nor unfolds More.
    m_entries = SidebarLayout::entries(m_simpleMode, m_compact, m_showMore, Page::settings);
    CoreSettings::language.onChanged(this, [this] { update(); });
    // The security row's badge follows the change guard's unreviewed alerts.
    connect(&ChangeGuard::shared(), &ChangeGuard::changed, this, &SidebarModel::update);
}

void SidebarModel::setSimpleMode(bool on)
{
    if (m_simpleMode == on)
        return;
    m_simpleMode = on;
    update();
    emit simpleModeChanged();
}

void SidebarModel::setCompact(bool on)
{
    if (m_compact == on)
        return;
    m_compact = on;
    update();
    emit compactChanged();
}

void SidebarModel::setShowMore(bool on)
{
    if (m_showMore == on)
        return;
    m_showMore = on;
    update();
    emit showMoreChanged();
}

void SidebarModel::setSelected(const QString &page)
{
    if (m_selected == page)
        return;
    m_selected = page;
    update();
    emit selectedChanged();
}

void SidebarModel::setCompanion(bool on)
{
    if (m_companion == on)
        return;
    m_companion = on;
    // No entry depends on this switch; the call is for the companion visibility check at the end
    // of update().
    update();
    emit companionChanged();
}

bool SidebarModel::companionVisible() const
{
    const std::optional<Page> page = selectedPage();
    return page && SidebarLayout::companionVisible(m_companion, m_simpleMode, m_compact, *page);
}

QStringList SidebarModel::moreMenuPages() const
{
    QStringList ids;
    for (Page page : SidebarLayout::simpleMore())
        ids << page.rawValue();
    return ids;
}

QString SidebarModel::pageForArrow(bool up) const
{
    // A page outside the catalogue behaves like one outside the keyboard order.
    return SidebarLayout::pageForArrow(selectedPage().value_or(Page::settings), up).rawValue();
}

std::optional<Page> SidebarModel::selectedPage() const
{
    return Page::fromRawValue(m_selected);
}

void SidebarModel::update()
{
    const QList<SidebarLayout::Entry> next =
        SidebarLayout::entries(m_simpleMode, m_compact, m_showMore, selectedPage().value_or(Page::settings));
    const qsizetype oldCount = m_entries.size();
    const qsizetype newCount = next.size();
    // The common start and end of both lists are kept and only the middle is replaced. Example: in
    // the icon-only form with the system page selected, turning simple mode on goes from 9 entries
    // to 6. The first entries differ (head 0) and the last is the system row in both (tail 1), so
    // rows 0 to 7 are removed and 0 to 4 inserted. Limiting tail by head stops one entry from
    // being counted at both ends.
    qsizetype head = 0;
    while (head < oldCount && head < newCount && sameEntry(m_entries[head], next[head]))
        ++head;
    qsizetype tail = 0;
    while (tail < oldCount - head && tail < newCount - head
           && sameEntry(m_entries[oldCount - 1 - tail], next[newCount - 1 - tail]))
        ++tail;

    if (oldCount - tail > head) {
        // Qt expects the last row inclusive, and the list may change only between the begin and
        // end calls, so that rowCount() agrees with what views were told.
        beginRemoveRows({}, int(head), int(oldCount - tail - 1));
        m_entries.remove(head, oldCount - tail - head);
        endRemoveRows();
    }
    if (newCount - tail > head) {
        beginInsertRows({}, int(head), int(newCount - tail - 1));
        // Only the kept head and tail are left at this point, so inserting in ascending order puts
        // each new entry at its final index, before the tail.
        for (qsizetype i = head; i < newCount - tail; ++i)
            m_entries.insert(i, next[i]);
        endInsertRows();
    }
    // Rows that stayed may show other values now (selection, titles in another
    // language, unread counts, padding of the form).
    m_entries = next;
    if (!m_entries.isEmpty())
        emit dataChanged(index(0), index(int(m_entries.size()) - 1));
    // The visibility is computed from the inputs on each read; the stored copy serves only to tell
    // whether it changed since the last announcement.
    if (const bool visible = companionVisible(); visible != m_companionVisible) {
        m_companionVisible = visible;
        emit companionVisibleChanged();
    }
}

int SidebarModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant SidebarModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SidebarLayout::Entry &entry = m_entries.at(index.row());
    // Entries other than rows carry a filler page, so the page roles answer with an empty string,
    // 0 or false for them instead of that page's values.
    const bool row = entry.kind == SidebarLayout::Entry::Row;
    switch (role) {
    case KindRole:
        return int(entry.kind);
    case PageIDRole:
        return row ? entry.page.rawValue() : QString();
    case Qt::DisplayRole:
    case TitleRole:
        return row ? SidebarLayout::rowTitle(entry.page) : entry.title;
    case SymbolRole:
        return row ? entry.page.symbol() : QString();
    case TintRole:
        return row ? SidebarLayout::rowTint(entry.page) : QString();
    case UnreadCountRole:
        return row ? entry.page.unreadCount() : 0;
    case BadgeRole:
        return row ? SidebarLayout::badgeText(entry.page.unreadCount(), m_compact) : QString();
    case TooltipRole:
        return row ? SidebarLayout::tooltip(entry.page) : QString();
    case SelectedRole:
        // With no valid selection the optional is empty and equals no page, so no row is selected.
        return row && selectedPage() == entry.page;
    case RevealIndexRole:
        return entry.revealIndex;
    case TopPaddingRole:
        return entry.topPadding;
    default:
        return {};
    }
}

QHash<int, QByteArray> SidebarModel::roleNames() const
{
    return {
        {KindRole, "kind"},
        {PageIDRole, "pageID"},
        {TitleRole, "title"},
        {SymbolRole, "symbol"},
        {TintRole, "tint"},
        {UnreadCountRole, "unreadCount"},
        {BadgeRole, "badge"},
        {TooltipRole, "tooltip"},
        {SelectedRole, "selected"},
        {RevealIndexRole, "revealIndex"},
        {TopPaddingRole, "topPadding"},
    };
}

#include "moc_SidebarModel.cpp"
