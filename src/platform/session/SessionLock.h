#pragma once

#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace platform {

// Locking the user's session and asking whether it is locked. Calls return
// at once; answers come back on the calling thread's event loop. Main thread.
class SessionLock
{
public:
    virtual ~SessionLock() = default;

    // Asks the session to lock now; `done` is told whether the request was
    // taken (false: this host has no way to lock the session).
    virtual void lock(std::function<void(bool taken)> done) = 0;
    // Whether the session's screen is locked now (false when nobody says).
    virtual void isLocked(std::function<void(bool locked)> done) = 0;

    // The host's session; tests install their own (nullptr restores).
    static SessionLock &shared();
    static void install(SessionLock *lock);
};

// systemd-logind on the system bus: the caller's session ("auto") is locked
// with Session.Lock, which asks the desktop's screen locker, and reads as
// locked while its LockedHint is true (the locker sets it once it shows).
class LogindSessionLock final : public SessionLock
{
public:
    // The system bus, or the bus at `address` (tests run a private one).
    explicit LogindSessionLock(const QString &address = QString());
    ~LogindSessionLock() override;

    void lock(std::function<void(bool taken)> done) override;
    void isLocked(std::function<void(bool locked)> done) override;

private:
    QString m_connection;
    // Parent of the calls in flight: they end with the object.
    std::unique_ptr<QObject> m_calls;
};

} // namespace platform
