#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class DevicesModel;
class PointerSource;
class SystemMonitor;

// Where the status panel shows and how it opens and closes: under the point
// where the tray item was clicked, kept 8 points inside the screen; a click
// on the item while it is open closes it, a fresh opening needs more than
// 0.25 s since the last close, and a press anywhere outside, or Escape,
// closes it. The window itself is whatever `shown` and `hidden` are
// connected to.
class StatusPanel : public QObject
{
    Q_OBJECT
public:
    // `pointer` reports presses anywhere on the desktop (none: only clicks on
    // the item close the panel); `devices` is read again at each opening
    // (none: nothing to refresh).
    StatusPanel(SystemMonitor &monitor, PointerSource *pointer, DevicesModel *devices, QObject *parent = nullptr);
    ~StatusPanel() override;

    // The top-left corner of a panel of `size` for a click at `click` on
    // `screen`: centred on the click, 5 points below it (above it when the
    // tray sits at the bottom), never closer than 8 points to an edge.
    static QPointF origin(QPointF click, QSizeF size, const QRectF &screen);

    void setSize(QSizeF size) { m_size = size; }
    // The content's new size (a device list read after opening, an update
    // line): while open, the panel is placed again for it, so that a panel
    // opening upwards keeps its lower edge above the item, and a press in
    // its new part is one on the panel.
    void fit(QSizeF size);
    void setScreen(const QRectF &screen) { m_screen = screen; }

    // The item's click.
    void toggle(QPointF click);
    void close();
    bool isOpen() const { return m_open; }
    QPointF position() const { return m_position; }

signals:
    // Show the window at `topLeft`; hide it.
    void shown(QPointF topLeft);
    // Place the shown window at `topLeft`.
    void moved(QPointF topLeft);
    void hidden();

private:
    void outsidePress();

    SystemMonitor &m_monitor;
    PointerSource *m_pointer;
    DevicesModel *m_devices;
    QSizeF m_size{320, 400};
    QRectF m_screen;
    QPointF m_position;
    // Where the item was clicked for the open panel.
    QPointF m_click;
    bool m_open = false;
    // When the panel last closed, on the monotonic clock; none yet.
    qint64 m_closedAt = -1;
};
