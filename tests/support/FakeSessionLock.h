#pragma once

#include "platform/session/SessionLock.h"

#include <QCoreApplication>

// A session a test scripts; installed while the object lives. Answers on the
// next turn of the event loop, as the bus would.
class FakeSessionLock : public platform::SessionLock
{
public:
    FakeSessionLock() { install(this); }
    ~FakeSessionLock() override { install(nullptr); }

    // Whether there is a way to lock at all.
    bool available = true;
    // Whether a lock request locks the screen.
    bool locksWhenAsked = true;
    bool locked = false;
    int requests = 0;

    void lock(std::function<void(bool taken)> done) override
    {
        ++requests;
        if (available && locksWhenAsked)
            locked = true;
        QMetaObject::invokeMethod(
            qApp, [done = std::move(done), taken = available] { done(taken); }, Qt::QueuedConnection);
    }
    void isLocked(std::function<void(bool locked)> done) override
    {
        QMetaObject::invokeMethod(
            qApp, [done = std::move(done), now = locked] { done(now); }, Qt::QueuedConnection);
    }
};
