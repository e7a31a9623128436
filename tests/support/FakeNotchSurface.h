#pragma once

#include "platform/windows/NotchSurface.h"

// The notch's windows as a test sees them: displays it sets, frames the
// controller placed, and how often the windows were opened.
class FakeNotchWindows : public NotchWindowLayer
{
public:
    using NotchWindowLayer::NotchWindowLayer;

    QList<ScreenInfo> screenList;
    int opened = 0;
    bool takesInput = false;
    int raised = 0;
    // The panel's scene while open; none unless the test gives one.
    QQuickWindow *scene = nullptr;

    QList<ScreenInfo> screens() const override { return screenList; }
    void open(QObject *) override
    {
        ++opened;
        m_open = true;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    void placePanel(const QRectF &frame) override { m_panel = frame; }
    void placeHotZone(const QRectF &frame) override { m_hotZone = frame; }
    QRectF panelFrame() const override { return m_panel; }
    QRectF hotZoneFrame() const override { return m_hotZone; }
    void setPanelTakesInput(bool takes) override { takesInput = takes; }
    void raise() override { ++raised; }
    QQuickWindow *panelScene() const override { return m_open ? scene : nullptr; }

private:
    bool m_open = false;
    QRectF m_panel;
    QRectF m_hotZone;
};

// A pointer the test moves and presses; its signals are emitted by the test.
class FakePointer : public PointerSource
{
public:
    using PointerSource::PointerSource;

    QPointF at{-100, -100};
    bool buttonDown = false;
    bool watchingOn = false;
    bool dragWatchingOn = false;
    int changeCount = 0;
    bool carriesFiles = false;

    QPointF position() const override { return at; }
    bool leftButtonDown() const override { return buttonDown; }
    void setWatching(bool on) override { watchingOn = on; }
    void setDragWatching(bool on) override { dragWatchingOn = on; }
    int dragChangeCount() const override { return changeCount; }
    bool dragCarriesFiles() const override { return carriesFiles; }
};
