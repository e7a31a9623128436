#pragma once

#include "platform/windows/NotchSurface.h"

#include <memory>

class QWindow;
class NotchPanelWindow;

// The notch's two windows as frameless, transparent tool windows above all
// others that never take focus. On X11 the window manager is also asked to
// keep them on every desktop and out of the taskbar and pager.
class QtNotchWindows : public NotchWindowLayer
{
    Q_OBJECT
public:
    explicit QtNotchWindows(QObject *parent = nullptr);
    ~QtNotchWindows() override;

    QList<ScreenInfo> screens() const override;
    void open(QObject *state) override;
    void close() override;
    bool isOpen() const override;
    void placePanel(const QRectF &frame) override;
    void placeHotZone(const QRectF &frame) override;
    QRectF panelFrame() const override;
    QRectF hotZoneFrame() const override;
    void setPanelTakesInput(bool takes) override;
    void raise() override;
    QQuickWindow *panelScene() const override;

private:
    std::unique_ptr<NotchPanelWindow> m_panel;
    std::unique_ptr<QWindow> m_hotZone;
};
