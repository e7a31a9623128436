#include "apps/PemmoFeast.h"

#include "foundation/ClockTimer.h"
#include "foundation/RunningApps.h"
#include "platform/RunningApplications.h"

#include <QPointer>
#include <QPromise>
#include <QtConcurrent>
#include <memory>
#include <vector>

namespace PemmoFeast {

namespace {

constexpr int checks = 20;
constexpr int intervalMs = 150;

using Handles = std::shared_ptr<std::vector<platform::ProcessHandle>>;

// Opens every instance and asks it to end; instances gone meanwhile drop out.
Handles terminateAll(const QString &appPath)
{
    auto handles = std::make_shared<std::vector<platform::ProcessHandle>>();
    for (const platform::RunningApplication &app : RunningApps::instancesOf(appPath)) {
        std::optional<platform::ProcessHandle> handle = platform::ProcessHandle::open(app.pid);
        if (!handle)
            continue;
        handle->terminate();
        handles->push_back(std::move(*handle));
    }
    return handles;
}

bool anyAlive(const Handles &handles)
{
    for (const platform::ProcessHandle &handle : *handles) {
        if (handle.alive())
            return true;
    }
    return false;
}

// Checks the handles on the clock until they have ended or the checks run out.
class QuitWatch : public QObject
{
public:
    QuitWatch(Handles handles, QObject *parent)
        : QObject(parent), m_handles(std::move(handles)), m_timer(this)
    {
        connect(&m_timer, &ClockTimer::timeout, this, &QuitWatch::step);
        m_promise.start();
    }
    QFuture<bool> future() { return m_promise.future(); }
    void step()
    {
        ++m_checks;
        if (!anyAlive(m_handles))
            return finish(true);
        if (m_checks >= checks)
            return finish(false);
        m_timer.start(intervalMs);
    }
    ~QuitWatch() override
    {
        if (!m_done)
            finish(false);
    }

private:
    void finish(bool quit)
    {
        m_done = true;
        m_promise.addResult(quit);
        m_promise.finish();
        deleteLater();
    }

    Handles m_handles;
    ClockTimer m_timer;
    QPromise<bool> m_promise;
    int m_checks = 0;
    bool m_done = false;
};

} // namespace

bool isAppRunning(const QString &appPath)
{
    return !RunningApps::instancesOf(appPath).isEmpty();
}

QFuture<bool> quitRunningApps(const QString &appPath, QObject *context)
{
    QPointer<QObject> owner(context);
    return QtConcurrent::run(terminateAll, appPath)
        .then(context,
              [owner](const Handles &handles) {
                  auto *watch = new QuitWatch(handles, owner.data());
                  QFuture<bool> future = watch->future();
                  watch->step();
                  return future;
              })
        .unwrap();
}

UninstallAppControl uninstallControl(QObject *context)
{
    UninstallAppControl control;
    control.isRunning = isAppRunning;
    control.quit = [context](const QString &appPath) { return quitRunningApps(appPath, context); };
    return control;
}

} // namespace PemmoFeast
