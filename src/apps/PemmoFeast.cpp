#include "apps/PemmoFeast.h"

#include "foundation/ClockTimer.h"
#include "foundation/RunningApps.h"
#include "platform/RunningApplications.h"

#include <QPointer>
#include <QPromise>
#include <QtConcurrent>
#include <algorithm>

namespace PemmoFeast {

namespace {

constexpr int feastChecks = 20;
constexpr int intervalMs = 150;

using Copies = QList<platform::RunningApplication>;

// Asks every copy to end; copies that are gone meanwhile stay in the list and
// read as ended at the first check.
Copies terminateAll(const FindCopies &find)
{
    const Copies copies = find();
    platform::RunningApplications &apps = platform::RunningApplications::shared();
    for (const platform::RunningApplication &copy : copies)
        apps.terminate(copy);
    return copies;
}

bool anyAlive(const Copies &copies)
{
    const platform::RunningApplications &apps = platform::RunningApplications::shared();
    return std::any_of(copies.cbegin(), copies.cend(),
                       [&apps](const platform::RunningApplication &copy) { return !apps.hasTerminated(copy); });
}

// Checks the copies on the clock until they have ended or the checks run out.
class QuitWatch : public QObject
{
public:
    QuitWatch(Copies copies, int checks, QObject *parent)
        : QObject(parent), m_copies(std::move(copies)), m_maxChecks(checks), m_timer(this)
    {
        connect(&m_timer, &ClockTimer::timeout, this, &QuitWatch::step);
        m_promise.start();
    }
    QFuture<bool> future() { return m_promise.future(); }
    void step()
    {
        ++m_checks;
        if (!anyAlive(m_copies))
            return finish(true);
        if (m_checks >= m_maxChecks)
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

    Copies m_copies;
    int m_maxChecks;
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

QFuture<bool> quitCopies(FindCopies find, int checks, QObject *context)
{
    QPointer<QObject> owner(context);
    return QtConcurrent::run(terminateAll, std::move(find))
        .then(context,
              [owner, checks](const Copies &copies) {
                  auto *watch = new QuitWatch(copies, checks, owner.data());
                  QFuture<bool> future = watch->future();
                  watch->step();
                  return future;
              })
        .unwrap();
}

QFuture<bool> quitRunningApps(const QString &appPath, QObject *context)
{
    return quitCopies([appPath] { return RunningApps::instancesOf(appPath); }, feastChecks, context);
}

UninstallAppControl uninstallControl(QObject *context)
{
    UninstallAppControl control;
    control.isRunning = isAppRunning;
    control.quit = [context](const QString &appPath) { return quitRunningApps(appPath, context); };
    return control;
}

} // namespace PemmoFeast
