/*
 * Feeds the settings page for tray icons and turns its actions into calls on the manager and the
 * icon list. Changes come in as signals from those two objects and are passed on as the page's own
 * notify signals, after which QML reads sections() afresh. Drops and menu choices arrive as plain
 * numbers and section names; they are looked up again in the current icons before MenuBarItems is
 * asked to move anything. The page keeps copies of only three settings, and the icons themselves
 * stay in MenuBarItems.
 */
#include "menubar/MenuBarIconsPage.h"

#include "design/Files.h"
#include "foundation/CoreSettings.h"
#include "menubar/MenuBarIconSettings.h"
#include "menubar/MenuBarManager.h"

#include <QVariantMap>
#include <algorithm>

namespace {

// Turns a section's raw value, as handed out by sections(), back into the section; an unknown name
// gives none, so callers can refuse it.
std::optional<MenuBarSection::Value> sectionNamed(const QString &raw)
{
    for (MenuBarSection::Value section : MenuBarSection::allCases) {
        if (MenuBarSection::rawValue(section) == raw)
            return section;
    }
    return std::nullopt;
}

} // namespace

MenuBarIconsPage::MenuBarIconsPage(QObject *parent)
    : MenuBarIconsPage(MenuBarManager::shared(), MenuBarItems::shared(), parent)
{
}

MenuBarIconsPage::MenuBarIconsPage(MenuBarManager &manager, MenuBarItems &items, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
    , m_items(items)
    , m_enabled(MenuBarIconSettings::menuBarManagerEnabled.get())
    , m_autoCollapse(MenuBarIconSettings::menuBarAutoCollapse.get())
    , m_drawer(MenuBarIconSettings::menuBarRevealDrawer.get())
{
    // The tray is read when the manager comes on; when it goes off, only the signal is passed on
    // and the listed icons stay.
    connect(&m_manager, &MenuBarManager::activeChanged, this, [this] {
        emit activeChanged();
        if (active())
            refresh();
    });
    connect(&m_items, &MenuBarItems::iconsChanged, this, &MenuBarIconsPage::sectionsChanged);
    connect(&m_items, &MenuBarItems::movingChanged, this, &MenuBarIconsPage::busyChanged);
    connect(&m_items, &MenuBarItems::loadingChanged, this, &MenuBarIconsPage::busyChanged);
    CoreSettings::simpleMode.onChanged(this, [this] { emit simpleChanged(); });
    // The manager may already be running when the page is made, in which case no activeChanged
    // would come to trigger the first read.
    if (active())
        refresh();
}

bool MenuBarIconsPage::simple() const
{
    return CoreSettings::simpleMode.get();
}

void MenuBarIconsPage::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // Must be stored before start(): the manager reads this setting there and returns at once
    // while it is off.
    MenuBarIconSettings::menuBarManagerEnabled.set(enabled);
    if (enabled)
        m_manager.start();
    else
        m_manager.stop();
    emit enabledChanged();
}

void MenuBarIconsPage::setAutoCollapse(int seconds)
{
    if (seconds == m_autoCollapse)
        return;
    m_autoCollapse = seconds;
    MenuBarIconSettings::menuBarAutoCollapse.set(seconds);
    emit autoCollapseChanged();
}

void MenuBarIconsPage::setDrawer(bool drawer)
{
    if (drawer == m_drawer)
        return;
    m_drawer = drawer;
    MenuBarIconSettings::menuBarRevealDrawer.set(drawer);
    emit drawerChanged();
}

bool MenuBarIconsPage::active() const
{
    return m_manager.isActive();
}

// Builds the whole nested list anew on every call from the icons' present sections, keeping their
// order within a section.
QVariantList MenuBarIconsPage::sections() const
{
    QVariantList list;
    for (MenuBarSection::Value section : MenuBarSection::allCases) {
        QVariantList icons;
        for (const MenuBarIcon &icon : m_items.iconsInSection(section)) {
            QVariantList moves;
            for (MenuBarSection::Value other : MenuBarSection::allCases) {
                // Offers the sections the icon is not in, so the menu has no move that changes
                // nothing; an icon that cannot be moved gets an empty list.
                if (icon.movable && other != section)
                    moves.append(QVariantMap{{QStringLiteral("id"), MenuBarSection::rawValue(other)},
                                             {QStringLiteral("title"), MenuBarSection::title(other)}});
            }
            icons.append(QVariantMap{{QStringLiteral("id"), int(icon.windowID)},
                                     {QStringLiteral("name"), icon.name},
                                     {QStringLiteral("movable"), icon.movable},
                                     {QStringLiteral("help"), Files::asWritten(icon.name)},
                                     {QStringLiteral("image"), icon.pictureUrl},
                                     {QStringLiteral("monochrome"), icon.monochrome},
                                     {QStringLiteral("moves"), moves}});
        }
        list.append(QVariantMap{{QStringLiteral("id"), MenuBarSection::rawValue(section)},
                                {QStringLiteral("title"), MenuBarSection::title(section)},
                                {QStringLiteral("subtitle"), MenuBarSection::subtitle(section)},
                                {QStringLiteral("icons"), icons}});
    }
    return list;
}

std::optional<MenuBarIcon> MenuBarIconsPage::draggedIcon(const QStringList &texts) const
{
    if (texts.isEmpty())
        return std::nullopt;
    QString text = texts.first();
    // Only one plus is taken off: "+12" names icon 12, while "++12" fails the digit check below.
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    // Digits only: no sign, space or other form that toUInt would take.
    if (text.isEmpty() || std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    const uint number = text.toUInt(&ok);
    // Digits alone can still be too large: 4294967296 does not fit in 32 bits and names no icon.
    if (!ok)
        return std::nullopt;
    for (const MenuBarIcon &icon : m_items.icons()) {
        if (icon.windowID == number && icon.movable)
            return icon;
    }
    return std::nullopt;
}

bool MenuBarIconsPage::dropOnSection(const QStringList &texts, const QString &section)
{
    const std::optional<MenuBarIcon> icon = draggedIcon(texts);
    const std::optional<MenuBarSection::Value> target = sectionNamed(section);
    if (!icon || !target)
        return false;
    // Dropping an icon on its own section is accepted but moves nothing, so its place in the order
    // is kept.
    if (icon->section != *target)
        m_items.move(*icon, *target);
    // True says that the icon and the section were recognised; MenuBarItems still drops the move
    // if another is running.
    return true;
}

bool MenuBarIconsPage::dropOnIcon(const QStringList &texts, int target)
{
    const std::optional<MenuBarIcon> icon = draggedIcon(texts);
    const std::optional<MenuBarIcon> onto = m_items.icon(quint32(target));
    // An icon dropped on itself is refused, as is one whose target is no longer listed. The
    // target's section does not matter here, so this also serves to reorder icons within one
    // section.
    if (!icon || !onto || icon->windowID == onto->windowID)
        return false;
    m_items.moveNextTo(*icon, *onto);
    return true;
}

void MenuBarIconsPage::moveTo(int id, const QString &section)
{
    const std::optional<MenuBarIcon> icon = m_items.icon(quint32(id));
    const std::optional<MenuBarSection::Value> target = sectionNamed(section);
    // Checked again here because the icon may have gone or changed since the menu was built from
    // sections().
    if (icon && target && icon->movable)
        m_items.move(*icon, *target);
}

void MenuBarIconsPage::refresh()
{
    m_items.refresh(true);
}

#include "moc_MenuBarIconsPage.cpp"
