#pragma once

#include "platform/windows/NotchSurface.h"

// The notch's windows and pointer on this desktop. The caller takes ownership.
NotchWindowLayer *makeNotchWindowLayer();
PointerSource *makePointerSource();

// Stand-ins: windows that keep their frames without showing anything, for a
// process without a display, and a pointer that knows only what the
// application sees itself (the position and buttons over its own windows),
// without X11.
class NotchWindowsStandIn : public NotchWindowLayer
{
    Q_OBJECT
public:
    using NotchWindowLayer::NotchWindowLayer;

    QList<ScreenInfo> screens() const override;
    void open(QObject *) override { m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    void placePanel(const QRectF &frame) override { m_panel = frame; }
    void placeHotZone(const QRectF &frame) override { m_hotZone = frame; }
    QRectF panelFrame() const override { return m_panel; }
    QRectF hotZoneFrame() const override { return m_hotZone; }
    void setPanelTakesInput(bool) override {}
    void raise() override {}

private:
    bool m_open = false;
    QRectF m_panel;
    QRectF m_hotZone;
};

class PointerStandIn : public PointerSource
{
    Q_OBJECT
public:
    using PointerSource::PointerSource;

    QPointF position() const override;
    bool leftButtonDown() const override;
    void setWatching(bool) override {}
    void setDragWatching(bool) override {}
    int dragChangeCount() const override { return 0; }
    bool dragCarriesFiles() const override { return false; }
};
