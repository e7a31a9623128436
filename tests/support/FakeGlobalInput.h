#pragma once

#include "platform/windows/GlobalInput.h"
#include "platform/windows/WindowPlacement.h"

#include <QList>
#include <QRect>

// A desktop a test types on and moves the pointer over: it says whether
// watching is allowed and sends the key changes the test makes.
class FakeGlobalInput : public platform::GlobalInput
{
public:
    bool allowed = true;
    QPointF at;
    int starts = 0;

    bool available() override { return allowed; }
    bool start() override
    {
        ++starts;
        m_watching = allowed;
        return m_watching;
    }
    void stop() override { m_watching = false; }
    bool isWatching() const override { return m_watching; }
    QPointF pointer() override { return at; }

    // A modifier key went down or up, leaving `flags` held.
    void modifier(quint32 keyCode, quint32 flags)
    {
        if (m_watching)
            emit keyEvent({platform::GlobalKeyEvent::Kind::flagsChanged, keyCode, flags});
    }
    // Any other key went down.
    void key()
    {
        if (m_watching)
            emit keyEvent({platform::GlobalKeyEvent::Kind::keyDown, 0, 0});
    }

private:
    bool m_watching = false;
};

// The desktop's windows as a test sets them: the active one and whether it
// is full screen; every placement is recorded.
class FakeWindowPlacement : public platform::WindowPlacement
{
public:
    std::optional<Window> active = 7;
    bool fullScreen = false;
    QList<QRect> placed;

    std::optional<Window> activeWindow() override { return active; }
    bool isFullScreen(Window) override { return fullScreen; }
    void place(Window, const QRect &frame) override { placed.append(frame); }
};
