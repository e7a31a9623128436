#pragma once

#include "foundation/Service.h"

#include <QDBusConnection>
#include <QObject>
#include <memory>

class MenuBarPanel;
class PointerSource;
class StatusButton;
class StatusPanel;
class StatusPanelWindow;
class SystemMonitor;
namespace platform {
class StatusNotifierItem;
}

// Owns the application's tray item: installs it when "menuBarEnabled" is on,
// redraws its picture when the figures it shows change (the sampler asks
// after every pass) and on any change of the user defaults, and reports
// clicks on it. In the service list as "StatusBarController".
class StatusBarController final : public QObject, public Service
{
    Q_OBJECT
public:
    // The program's: the shared monitor and the session bus.
    StatusBarController();
    StatusBarController(SystemMonitor &monitor, QDBusConnection bus);
    ~StatusBarController() override;

    QString name() const override;
    void start() override { install(); }
    void stop() override { uninstall(); }

    static bool isEnabled();
    // Creates the item when wanted and not yet there; nothing otherwise.
    void install();
    // Removes the item and everything attached to it.
    void uninstall();
    bool isInstalled() const { return m_item != nullptr; }
    // Redraws when the picture's key changed, or always when `force`.
    void refreshButton(bool force);

    platform::StatusNotifierItem *item() const { return m_item.get(); }
    StatusButton *button() const { return m_button.get(); }

signals:
    // The item was clicked at a point on screen.
    void activated(QPoint point);
    // The tray's answer to the registration: false when there is no tray.
    void trayAnswered(bool shown);

private:
    void publish();
    // The item's click: the panel opens under it or closes; the panel and
    // its window are made on the first click.
    void togglePanel(QPoint point);

    SystemMonitor &m_monitor;
    QDBusConnection m_bus;
    std::unique_ptr<platform::StatusNotifierItem> m_item;
    std::unique_ptr<StatusButton> m_button;
    QMetaObject::Connection m_passes;
    std::unique_ptr<PointerSource> m_pointer;
    std::unique_ptr<MenuBarPanel> m_content;
    std::unique_ptr<StatusPanelWindow> m_window;
    std::unique_ptr<StatusPanel> m_panel;
};
