#pragma once

#include "platform/session/IdleTime.h"
#include "platform/session/SessionResume.h"
#include "platform/windows/FrontmostApplication.h"

#include <optional>

// Scripted stand-ins for what the desktop session reports: the application in
// front, returns to the machine and the idle time.

class FakeFrontmostApplication : public platform::FrontmostApplication
{
public:
    QString bundleId() const override { return m_front; }
    // Brings `bundleId` to the front (empty: nothing in front), announcing the
    // change as the host would.
    void bringToFront(const QString &bundleId)
    {
        const QString previous = std::exchange(m_front, bundleId);
        if (!previous.isEmpty())
            emit deactivated(previous);
        if (!bundleId.isEmpty())
            emit activated(bundleId);
    }

private:
    QString m_front;
};

class FakeSessionResume : public platform::SessionResume
{
public:
    void resume() { emit resumed(); }
};

class FakeIdleTime : public platform::IdleTime
{
public:
    std::optional<double> idleSeconds() const override { return seconds; }
    std::optional<double> seconds;
};
