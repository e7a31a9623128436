#pragma once

#include "menubar/MenuBarSection.h"

#include <QString>
#include <QStringList>

// The order of the tray's icons as this program keeps it, in place of a menu
// bar whose icons it could move: the icons' keys left to right, with the
// dashed line and the line among them, stored in "menuBarIconOrder". Left of
// the dashed line is hidden, between the lines tucked away, right of the line
// shown. The desktop's tray lays out and shows every icon itself whatever
// this order says; the order decides what the drawer lists and how the icons
// page groups them. Main thread.
class StatusBarHost
{
public:
    static inline const QString hiddenDivider = QStringLiteral("VeskMenuBarHiddenDivider");
    static inline const QString divider = QStringLiteral("VeskMenuBarDivider");

    // The stored order, mended: both dividers once each, the dashed line
    // first; without a stored order, only the two dividers.
    static QStringList order();
    // Keys not yet placed go to the right end (shown); keys placed but
    // absent now keep their places for when their icons come back.
    static void adopt(const QStringList &keys);
    static MenuBarSection::Value sectionOf(const QString &key);
    // Puts the key right of the line (shown), left of the dashed line
    // (hidden) or just left of the line (tucked away).
    static void place(const QString &key, MenuBarSection::Value section);
    // Puts the key beside `target`, on the side it came from: it takes the
    // target's place. Nothing for the same key or an unplaced one.
    static void placeNextTo(const QString &key, const QString &target);

private:
    static void store(const QStringList &order);
};
