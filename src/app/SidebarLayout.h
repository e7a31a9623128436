#pragma once

#include "app/Page.h"

#include <QList>
#include <QString>

// What the sidebar lists and how it reacts to keys: the fixed page groups, the
// entries of each layout (full, simple, icon-only), row titles, tints, badges,
// tooltips, the column widths and the arrow-key rule. QML sees the entries
// through SidebarModel.
class SidebarLayout
{
public:
    // One line of the sidebar list.
    struct Entry
    {
        enum Kind { Header, Row, MoreButton, MoreMenu };
        Kind kind = Row;
        Page page;            // rows
        QString title;        // headers
        int revealIndex = -1; // staggered entrance position; -1: none
        double topPadding = 0;
        bool operator==(const Entry &) const = default;
    };

    // Column width limits given to the split view, in points.
    struct Width
    {
        double minimum = 0;
        double ideal = 0;
        double maximum = 0;
    };

    static const QList<Page> &companionGroup();
    static const QList<Page> &cleaningGroup();
    static const QList<Page> &simpleMain();
    static const QList<Page> &simpleMore();
    static const QList<Page> &keyboardOrder();

    // The list for the two switches, the More group's state and the selection.
    static QList<Entry> entries(bool simpleMode, bool compact, bool showMore, Page selected);
    // The page an arrow key selects: clamped to the keyboard order, no wrap.
    static Page pageForArrow(Page selected, bool up);
    static Width columnWidth(bool compact, double textScale);

    static QString rowTitle(Page page);
    // Palette slot of a row's icon ("care", "soft", "clean", …).
    static QString rowTint(Page page);
    static QString tooltip(Page page);
    // One line of that tooltip: "Security Check: 2 unread alerts".
    static QString unreadLine(Page page, int count);
    // The unread badge: "" below 1; in icon-only form capped at "99+".
    static QString badgeText(int count, bool compact);
    // The mascot companion of the bottom bar.
    static bool companionVisible(bool companionOn, bool simpleMode, bool compact, Page selected);
};
