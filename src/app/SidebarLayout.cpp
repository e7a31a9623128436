/*
 * Works out what the sidebar shows without keeping state between calls: the page groups are fixed
 * lists, and results come from the arguments, the current language and the pages' unread counts.
 * entries() arranges the groups into the rows, headers and More entry that SidebarModel exposes,
 * while the title, tint, badge and tooltip functions supply what a single row displays.
 * keyboardOrder() is a separate list, used by pageForArrow(), so a page added to a group needs
 * adding there too before the arrows reach it.
 */
#include "app/SidebarLayout.h"

#include "foundation/Lang.h"

#include <QStringList>

#include <algorithm>

const QList<Page> &SidebarLayout::companionGroup()
{
    static const QList<Page> pages = {Page::dashboard, Page::assistant, Page::journal};
    return pages;
}

const QList<Page> &SidebarLayout::cleaningGroup()
{
    static const QList<Page> pages = {Page::clean, Page::space, Page::apps, Page::system};
    return pages;
}

const QList<Page> &SidebarLayout::simpleMain()
{
    static const QList<Page> pages = {Page::dashboard, Page::clean, Page::apps, Page::assistant};
    return pages;
}

const QList<Page> &SidebarLayout::simpleMore()
{
    static const QList<Page> pages = {Page::space, Page::system, Page::journal};
    return pages;
}

const QList<Page> &SidebarLayout::keyboardOrder()
{
    static const QList<Page> pages = {Page::dashboard, Page::assistant, Page::journal, Page::clean,
                                      Page::space,     Page::apps,      Page::system};
    return pages;
}

QList<SidebarLayout::Entry> SidebarLayout::entries(bool simpleMode, bool compact, bool showMore, Page selected)
{
    QList<Entry> list;
    const auto row = [&list](Page page, int reveal) { list.append({Entry::Row, page, {}, reveal, 0}); };
    if (!simpleMode) {
        list.append({Entry::Header, Page::dashboard,
                     Lang::pick(QStringLiteral("Pemmo陪你"), QStringLiteral("With Pemmo")), -1, 0});
        // Entrance positions run on across both groups: the three companion pages take 1 to 3, and
        // the cleaning pages start at 4. A change in the companion group's size needs the 4 below
        // changed as well.
        for (int i = 0; i < companionGroup().size(); ++i)
            row(companionGroup()[i], i + 1);
        list.append({Entry::Header, Page::clean, Lang::pick(QStringLiteral("整理 Mac"), QStringLiteral("Vesk Up")), -1,
                     compact ? 0.0 : 12.0});
        for (int i = 0; i < cleaningGroup().size(); ++i)
            row(cleaningGroup()[i], i + 4);
        return list;
    }
    for (int i = 0; i < simpleMain().size(); ++i)
        row(simpleMain()[i], i + 1);
    // A selected page of the folded group opens it even when showMore is false; otherwise the
    // selection would have no row to mark.
    const bool moreSelected = simpleMore().contains(selected);
    if (!compact) {
        // The page given to a More entry is a filler. It stays the same so that SidebarModel,
        // which compares kind and page, recognises the entry between updates.
        list.append({Entry::MoreButton, Page::dashboard, {}, -1, 8});
        if (showMore || moreSelected) {
            for (Page page : simpleMore())
                row(page, -1);
        }
    } else {
        list.append({Entry::MoreMenu, Page::dashboard, {}, -1, 8});
        // The selected page of the folded group stays visible under the menu.
        if (moreSelected)
            row(selected, -1);
    }
    return list;
}

Page SidebarLayout::pageForArrow(Page selected, bool up)
{
    const QList<Page> &order = keyboardOrder();
    // indexOf gives -1 for a page outside the order. Up then starts past the end and lands on the
    // last page (7 - 1 = 6, system), and down lands on index 0, the dashboard. At either end the
    // clamp keeps the selection where it is.
    const qsizetype found = order.indexOf(selected);
    const qsizetype last = order.size() - 1;
    qsizetype next;
    if (up)
        next = (found < 0 ? order.size() : found) - 1;
    else
        next = (found < 0 ? -1 : found) + 1;
    return order[std::clamp<qsizetype>(next, 0, last)];
}

SidebarLayout::Width SidebarLayout::columnWidth(bool compact, double textScale)
{
    // The icon-only column has one width for all three limits and ignores the text scale. The full
    // column grows with it: a scale of 1.5 gives 318, 342 and 390.
    if (compact)
        return {78, 78, 78};
    return {212 * textScale, 228 * textScale, 260 * textScale};
}

QString SidebarLayout::rowTitle(Page page)
{
    if (page == Page::dashboard)
        return Lang::pick(QStringLiteral("首页"), QStringLiteral("Home"));
    return page.title();
}

QString SidebarLayout::rowTint(Page page)
{
    switch (page.value()) {
    case Page::assistant:
    case Page::system:
        return QStringLiteral("care");
    case Page::journal:
        return QStringLiteral("soft");
    case Page::clean:
        return QStringLiteral("clean");
    case Page::apps:
        return QStringLiteral("apps");
    case Page::space:
        return QStringLiteral("space");
    default:
        return QStringLiteral("accent");
    }
}

QString SidebarLayout::tooltip(Page page)
{
    if (page.unreadCount() < 1)
        return rowTitle(page);
    // A section lists its children with unread alerts, one per line; a plain page is treated as
    // its own single source.
    const QList<Page> sources = page.isSection() ? page.children() : QList<Page>{page};
    QStringList lines;
    for (Page source : sources) {
        const int count = source.unreadCount();
        if (count >= 1)
            lines << unreadLine(source, count);
    }
    return lines.join(u'\n');
}

QString SidebarLayout::unreadLine(Page page, int count)
{
    return page.title() + Lang::pick(QStringLiteral("："), QStringLiteral(": ")) + QString::number(count)
           + Lang::pick(QStringLiteral(" 条未读提醒"),
                        count == 1 ? QStringLiteral(" unread alert") : QStringLiteral(" unread alerts"));
}

QString SidebarLayout::badgeText(int count, bool compact)
{
    if (count < 1)
        return {};
    // In the icon-only form 99 is still written out and 100 becomes "99+"; the wide form shows 250
    // as "250".
    if (compact && count >= 100)
        return QStringLiteral("99+");
    return QString::number(count);
}

bool SidebarLayout::companionVisible(bool companionOn, bool simpleMode, bool compact, Page selected)
{
    return companionOn && !simpleMode && !compact && selected != Page::dashboard && selected != Page::assistant;
}
