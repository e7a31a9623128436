/*
 * Keeps the open or closed state of the status panel and works out its place, leaving the window
 * itself to the listeners of its signals. toggle() opens at the click, fit() places an open panel
 * again from that same click, and close() is the common way out for the item, an outside press,
 * Escape and the destructor. Opening and closing also switch the monitor's panel flag and the
 * pointer watching.
 */
#include "menubar/StatusPanel.h"

#include "foundation/Clock.h"
#include "monitor/DevicesModel.h"
#include "monitor/SystemMonitor.h"
#include "platform/windows/NotchSurface.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double margin = 8;
constexpr double drop = 5;
// A press on the item lies outside the panel and can close it before the item's click reaches
// toggle(); without this pause that click would open it again.
constexpr qint64 reopenBlockMs = 250;
} // namespace

StatusPanel::StatusPanel(SystemMonitor &monitor, PointerSource *pointer, DevicesModel *devices, QObject *parent)
    : QObject(parent)
    , m_monitor(monitor)
    , m_pointer(pointer)
    , m_devices(devices)
{
    if (m_pointer) {
        connect(m_pointer, &PointerSource::pressed, this, &StatusPanel::outsidePress);
        connect(m_pointer, &PointerSource::escapePressed, this, &StatusPanel::close);
    }
}

StatusPanel::~StatusPanel()
{
    // Stops the pointer watching and takes back the monitor's flag, so both objects must still
    // exist here.
    close();
}

QPointF StatusPanel::origin(QPointF click, QSizeF size, const QRectF &screen)
{
    double x = click.x() - size.width() / 2;
    double y = click.y() + drop;
    if (screen.isValid()) {
        // A tray in the lower half of the screen opens the panel upwards.
        if (click.y() > screen.center().y())
            y = click.y() - drop - size.height();
        // On a screen from 0 to 1920, a click at 1900 with a width of 320 gives 1740, pulled back
        // to 1920 - 320 - 8 = 1592. The far edge is applied last and wins when the panel is too
        // large for both margins.
        x = std::min(std::max(x, screen.left() + margin), screen.right() - size.width() - margin);
        y = std::min(std::max(y, screen.top() + margin), screen.bottom() - size.height() - margin);
    }
    return {std::round(x), std::round(y)};
}

void StatusPanel::toggle(QPointF click)
{
    if (m_open) {
        close();
        return;
    }
    if (m_closedAt >= 0 && Clock::shared().monotonicMs() - m_closedAt <= reopenBlockMs)
        return;
    if (m_devices) {
        m_devices->refreshOutputs();
        m_devices->refreshBluetooth(false);
    }
    m_click = click;
    m_position = origin(click, m_size, m_screen);
    m_open = true;
    emit shown(m_position);
    // The monitor samples faster while the panel shows: plan again at once.
    m_monitor.setStatusPanelVisible(true);
    m_monitor.updateInterval(0);
    m_monitor.tick();
    if (m_pointer)
        m_pointer->setWatching(true);
}

void StatusPanel::fit(QSizeF size)
{
    if (size.width() <= 1 || size.height() <= 1 || size == m_size)
        return;
    // Kept even while closed, so that the next opening is placed for it.
    m_size = size;
    if (!m_open)
        return;
    const QPointF position = origin(m_click, m_size, m_screen);
    if (position == m_position)
        return;
    m_position = position;
    emit moved(m_position);
}

void StatusPanel::outsidePress()
{
    // The source reports presses anywhere, the panel's own controls included.
    if (m_open && !QRectF(m_position, m_size).contains(m_pointer->position()))
        close();
}

void StatusPanel::close()
{
    // Comes before the open check, so watching is switched off even if the panel was already
    // closed.
    if (m_pointer)
        m_pointer->setWatching(false);
    if (!m_open)
        return;
    m_open = false;
    m_closedAt = Clock::shared().monotonicMs();
    m_monitor.setStatusPanelVisible(false);
    emit hidden();
}

#include "moc_StatusPanel.cpp"
