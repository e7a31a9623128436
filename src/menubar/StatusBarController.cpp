/*
 * Ties the tray item, its drawn button and the click panel together. A monitor pass or a change of
 * settings reaches the button's refresh; when it draws, its changed signal leads to publish(),
 * which hands picture and tooltip to the tray. A click goes to togglePanel(), which builds the
 * panel's objects once and then opens or closes the panel. Installing and uninstalling may
 * alternate: the item and the button are made anew each time, while the panel's objects stay.
 */
#include "menubar/StatusBarController.h"

#include "foundation/Lang.h"
#include "menubar/MenuBarPanel.h"
#include "menubar/StatusButton.h"
#include "menubar/StatusButtonArt.h"
#include "menubar/StatusPanel.h"
#include "menubar/StatusPanelWindow.h"
#include "monitor/DevicesModel.h"
#include "monitor/MenuBarSettings.h"
#include "monitor/SystemMonitor.h"
#include "platform/statusitem/StatusNotifierItem.h"
#include "platform/windows/NotchWindows.h"
#include "tools/QuickToolsModel.h"

#include <QGuiApplication>
#include <QScreen>

#include <QColor>

namespace {

// Tray panels here draw their own icons as they are, with no template
// tinting: the black pictures are shown light, as on the usual dark panel.
const QColor trayInk(242, 242, 242);

} // namespace

StatusBarController::StatusBarController()
    : StatusBarController(SystemMonitor::shared(), QDBusConnection::sessionBus())
{
}

StatusBarController::StatusBarController(SystemMonitor &monitor, QDBusConnection bus)
    : m_monitor(monitor)
    , m_bus(std::move(bus))
{
}

// Closes the panel and cuts the monitor's connection while all members still exist.
StatusBarController::~StatusBarController()
{
    uninstall();
}

QString StatusBarController::name() const
{
    return QStringLiteral("StatusBarController");
}

bool StatusBarController::isEnabled()
{
    return MenuBarSettings::menuBarEnabled.get();
}

void StatusBarController::install()
{
    // A second call while installed changes nothing, so signals are not connected twice. The
    // switch is read only at this moment.
    if (m_item || !isEnabled())
        return;
    m_item = std::make_unique<platform::StatusNotifierItem>(QStringLiteral("vesk"), m_bus);
    m_item->setTitle(QStringLiteral("Pemmo"));
    connect(m_item.get(), &platform::StatusNotifierItem::activated, this, &StatusBarController::activated);
    connect(m_item.get(), &platform::StatusNotifierItem::activated, this, &StatusBarController::togglePanel);
    // Connected before registerItem() runs, so that an early answer is not missed.
    connect(m_item.get(), &platform::StatusNotifierItem::registrationFinished, this,
            &StatusBarController::trayAnswered);
    // Every installation starts with no key, so its first refresh draws; a
    // change of the user defaults forces a redraw from within the button.
    m_button = std::make_unique<StatusButton>([this] { return MetricFigures::of(m_monitor); });
    connect(m_button.get(), &StatusButton::changed, this, &StatusBarController::publish);
    // Kept so that uninstall() can cut it: this object outlives the item, and without the cut each
    // new installation would add one more refresh per pass.
    m_passes = connect(&m_monitor, &SystemMonitor::passApplied, this, [this] { refreshButton(false); });
    // The forced draw runs through changed and publish(), so the item has its icons and tooltip
    // before it is registered.
    refreshButton(true);
    // A false return is passed on at once as "no tray"; otherwise the answer comes through
    // registrationFinished.
    if (!m_item->registerItem())
        emit trayAnswered(false);
}

void StatusBarController::uninstall()
{
    // Only closed, not destroyed: a later installation uses the same panel again.
    if (m_panel)
        m_panel->close();
    disconnect(m_passes);
    m_button.reset();
    m_item.reset();
}

void StatusBarController::refreshButton(bool force)
{
    // There is no button before install() or after uninstall(); a call then does nothing.
    if (m_button)
        m_button->refresh(force);
}

void StatusBarController::publish()
{
    if (!m_item || !m_button)
        return;
    // The picture at two and one pixels per point; the tray picks a size.
    const QImage large = StatusButtonArt::tinted(m_button->image(), trayInk);
    // Made from the tinted large picture, so both sizes have the same colours.
    const QImage small = large.scaled(large.size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_item->setIcons({small, large});
    const QString description = m_button->description();
    m_item->setToolTip(QStringLiteral("Pemmo"), description);
}

void StatusBarController::togglePanel(QPoint point)
{
    if (!m_panel) {
        // Made in the order of need: the window is given the content, the panel the pointer
        // source. The header declares the members in this same order, so they are destroyed in
        // reverse and the panel goes before what it was given.
        m_pointer.reset(makePointerSource());
        m_content = std::make_unique<MenuBarPanel>(m_monitor, &DevicesModel::shared(), &QuickToolsModel::shared());
        m_window = std::make_unique<StatusPanelWindow>(*m_content);
        m_panel = std::make_unique<StatusPanel>(m_monitor, m_pointer.get(), &DevicesModel::shared());
        connect(m_panel.get(), &StatusPanel::shown, m_window.get(), &StatusPanelWindow::showAt);
        connect(m_panel.get(), &StatusPanel::hidden, m_window.get(), &StatusPanelWindow::hide);
        connect(m_panel.get(), &StatusPanel::moved, m_window.get(), &StatusPanelWindow::moveTo);
        // The window's size follows its content, so the panel is told of each change to fit its
        // place again.
        connect(m_window.get(), &StatusPanelWindow::resized, m_panel.get(), &StatusPanel::fit);
        connect(m_content.get(), &MenuBarPanel::closeRequested, m_panel.get(), &StatusPanel::close);
        // The toggles show the switches' states as they are at each opening.
        connect(m_panel.get(), &StatusPanel::shown, m_content.get(), &MenuBarPanel::refreshTools);
    }
    // The point may lie on no screen; the primary one then stands in, and without any screen the
    // panel gets an empty rectangle.
    const QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    m_panel->setScreen(screen ? QRectF(screen->geometry()) : QRectF());
    // The size is needed before opening, to place the panel. While it is open, the resized signal
    // keeps it up to date.
    if (!m_panel->isOpen())
        m_panel->setSize(m_window->size());
    m_panel->toggle(point);
}

#include "moc_StatusBarController.cpp"
