#pragma once

#include "foundation/Service.h"

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <memory>

class ClockTimer;
class MenuBarDrawer;
class MenuBarItems;
class PointerSource;
namespace platform {
class StatusNotifierItem;
}

// The icon manager: a second tray item of ours, the arrow, that opens the
// drawer of tucked-away icons (or, with "Expand in place", switches between
// collapsed and expanded, collapsing again after "menuBarAutoCollapse"
// seconds); a right click opens the menu bar icons page, a middle click
// stands for the ⌥-click and reveals or hides everything. The tray lays out
// every icon itself: collapsed and expanded only decide what the drawer
// lists and how the arrow points. Main thread.
class MenuBarManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    Q_PROPERTY(bool collapsed READ collapsed NOTIFY stateChanged)
    Q_PROPERTY(bool hiddenRevealed READ hiddenRevealed NOTIFY stateChanged)
public:
    static MenuBarManager &shared();
    // `pointer` reports presses for the drawer (none: only its own buttons
    // close it).
    MenuBarManager(MenuBarItems &items, QDBusConnection bus, PointerSource *pointer, QObject *parent = nullptr);
    ~MenuBarManager() override;

    // Puts the arrow in the tray when "menuBarManagerEnabled" is on; a
    // first start shows everything, a later one collapses at once.
    void start();
    // Removes the arrow, hides the drawer, expands.
    void stop();
    bool isActive() const { return m_arrow != nullptr; }
    bool collapsed() const { return m_collapsed; }
    bool hiddenRevealed() const { return m_hiddenRevealed; }

    void apply(bool collapsed, bool scheduleAuto);
    void setHiddenRevealed(bool revealed);
    // "menuBarRevealDrawer".
    static bool drawerAvailable();
    void scheduleAutoCollapse();

    // The arrow's clicks at a point on screen.
    void handleArrowClick(QPoint point);
    void handleRevealClick();
    void openIconsPage();

    platform::StatusNotifierItem *arrow() const { return m_arrow.get(); }
    MenuBarDrawer &drawer() const { return *m_drawer; }
    ClockTimer &autoTimer() const { return *m_auto; }

    // The arrow's picture: chevron left while collapsed, right while expanded.
    static QImage arrowImage(bool collapsed, qreal scale);

signals:
    void activeChanged();
    void stateChanged();

private:
    void setState(bool collapsed, bool revealed);
    void updateArrow();
    // The arrow's tooltip, in the language of the moment.
    void updateToolTip();

    MenuBarItems &m_items;
    QDBusConnection m_bus;
    std::unique_ptr<platform::StatusNotifierItem> m_arrow;
    std::unique_ptr<MenuBarDrawer> m_drawer;
    ClockTimer *m_auto;
    bool m_collapsed = false;
    bool m_hiddenRevealed = false;
};

// In the service list as "MenuBarManager": the program's manager, started
// at launch and stopped at quit.
class MenuBarManagerService final : public Service
{
public:
    QString name() const override { return QStringLiteral("MenuBarManager"); }
    void start() override;
    void stop() override;
};
