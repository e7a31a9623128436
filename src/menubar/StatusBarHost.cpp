/*
 * Keeps the icons' order as one list of keys in which two dividers mark the sections, so a key's
 * section follows from its position alone. Reading goes through order(), which repairs the stored
 * list in memory; the changing methods edit that repaired list and write it with store(). Both
 * dividers are therefore present whenever the other methods look for them.
 */
#include "menubar/StatusBarHost.h"

#include "menubar/MenuBarIconSettings.h"

QStringList StatusBarHost::order()
{
    QStringList order;
    // Empty and repeated keys are dropped, the first of each key staying; the dividers are left
    // out and put back below.
    for (const QString &key : MenuBarIconSettings::menuBarIconOrder.get()) {
        if (!key.isEmpty() && key != hiddenDivider && key != divider && !order.contains(key))
            order << key;
    }
    const QStringList stored = MenuBarIconSettings::menuBarIconOrder.get();
    // Each divider where it was, as long as the dashed line stays left of the
    // line; otherwise both at the left end (everything shown).
    const qsizetype dashed = stored.indexOf(hiddenDivider);
    const qsizetype line = stored.indexOf(divider);
    // With a divider absent or the two reversed, the sections cannot be told, so all keys end up
    // right of both.
    if (dashed < 0 || line < 0 || dashed > line) {
        order.prepend(divider);
        order.prepend(hiddenDivider);
        return order;
    }
    // Counts the keys left of a stored position by the same rule as the loop above, which turns
    // that position into one in the filtered list.
    const auto before = [&stored](qsizetype index) {
        qsizetype count = 0;
        for (qsizetype i = 0; i < index; ++i) {
            const QString &key = stored.at(i);
            if (!key.isEmpty() && key != hiddenDivider && key != divider && stored.indexOf(key) == i)
                ++count;
        }
        return count;
    };
    // The line goes in first, as both counts leave the dividers out. Stored a, dashed, b, line, c
    // gives the keys a, b, c; the line enters at 2, then the dashed line at 1, restoring the
    // order. The other way round the line would land before b. With equal counts the dashed line
    // still comes out first.
    order.insert(before(line), divider);
    order.insert(before(dashed), hiddenDivider);
    return order;
}

// An equal list is not written, so calls that change nothing leave the settings alone.
void StatusBarHost::store(const QStringList &order)
{
    if (order != MenuBarIconSettings::menuBarIconOrder.get())
        MenuBarIconSettings::menuBarIconOrder.set(order);
}

// Even without new keys this writes the repaired order if it differs from the stored one.
void StatusBarHost::adopt(const QStringList &keys)
{
    QStringList list = order();
    for (const QString &key : keys) {
        if (!key.isEmpty() && !list.contains(key))
            list << key;
    }
    store(list);
}

MenuBarSection::Value StatusBarHost::sectionOf(const QString &key)
{
    const QStringList list = order();
    const qsizetype index = list.indexOf(key);
    // A key that was never placed counts as shown, matching where adopt() would put it.
    if (index < 0 || index > list.indexOf(divider))
        return MenuBarSection::shown;
    return index < list.indexOf(hiddenDivider) ? MenuBarSection::hidden : MenuBarSection::collapsed;
}

void StatusBarHost::place(const QString &key, MenuBarSection::Value section)
{
    if (key.isEmpty() || key == hiddenDivider || key == divider)
        return;
    QStringList list = order();
    // Removed before the dividers are looked up, since taking out a key to their left shifts them.
    // A key not yet in the list is simply added.
    list.removeAll(key);
    switch (section) {
    case MenuBarSection::shown:
        list.insert(list.indexOf(divider) + 1, key);
        break;
    case MenuBarSection::collapsed:
        list.insert(list.indexOf(divider), key);
        break;
    case MenuBarSection::hidden:
        list.insert(list.indexOf(hiddenDivider), key);
        break;
    }
    store(list);
}

// Dividers cannot be moved but can be targets, which is how a key crosses into another section. In
// dashed, line, a, b moving a onto the line gives dashed, a, line, b, and a is now tucked away.
void StatusBarHost::placeNextTo(const QString &key, const QString &target)
{
    QStringList list = order();
    const qsizetype from = list.indexOf(key);
    const qsizetype to = list.indexOf(target);
    if (key == target || from < 0 || to < 0 || key == hiddenDivider || key == divider)
        return;
    list.move(from, to);
    store(list);
}
