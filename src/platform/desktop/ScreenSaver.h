#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QObject;

namespace platform {

// The desktop's screen saver: keeping the display awake while the user is
// idle, and starting the screen saver now. Calls return at once; answers
// come back on the calling thread's event loop. Main thread.
class ScreenSaver
{
public:
    virtual ~ScreenSaver() = default;

    // Asks that the display not sleep while idle, naming `reason`; `done`
    // gets the inhibition's cookie, 0 when it was refused or nobody answers.
    // The inhibition lasts until `uninhibit` or the end of the process.
    virtual void inhibit(const QString &reason, std::function<void(quint32 cookie)> done) = 0;
    virtual void uninhibit(quint32 cookie) = 0;
    // Starts the screen saver; whether it started is not reported.
    virtual void activate() = 0;

    // The host's screen saver; tests install their own (nullptr restores).
    static ScreenSaver &shared();
    static void install(ScreenSaver *screenSaver);
};

// The freedesktop screen saver service on the session bus
// (org.freedesktop.ScreenSaver: Inhibit, UnInhibit, SetActive), with GNOME's
// own service as a second try for SetActive.
class DBusScreenSaver final : public ScreenSaver
{
public:
    // The session bus, or the bus at `address` (tests run a private one).
    explicit DBusScreenSaver(const QString &address = QString());
    ~DBusScreenSaver() override;

    void inhibit(const QString &reason, std::function<void(quint32 cookie)> done) override;
    void uninhibit(quint32 cookie) override;
    void activate() override;

private:
    QString m_connection;
    // Parent of the calls in flight: they end with the object.
    std::unique_ptr<QObject> m_calls;
};

} // namespace platform
