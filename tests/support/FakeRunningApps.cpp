/*
 * Stands in for the system's running applications with a list the test fills, guarded by one mutex
 * because lookups may come from pool threads. Each entry gets its own process number, and copies
 * that can be asked to quit also get a record keyed by that number. A quit request marks the
 * record, later looks count up to its limit, and the look that reaches it takes the entry off the
 * list. Changes to the list end by resetting the product's snapshot after the mutex is let go.
 */
#include "support/FakeRunningApps.h"

#include "foundation/CoalescedSampler.h"
#include "foundation/RunningApps.h"
#include "foundation/RunningAppsMonitor.h"

#include <QTest>

FakeRunningApps::FakeRunningApps()
{
    platform::RunningApplications::install(this);
    RunningApps::resetSnapshot();
}

FakeRunningApps::~FakeRunningApps()
{
    // The order matters: the fake is uninstalled first, then pool work that may still hold it is
    // waited for, and the snapshot goes last so that nothing taken from this fake outlives it.
    platform::RunningApplications::install(nullptr);
    // A list being taken for the GUI thread may still be asking this fake.
    samplingPool().waitForDone();
    RunningApps::resetSnapshot();
}

void FakeRunningApps::add(const QString &bundleID, const QString &name, const QString &bundlePath)
{
    {
        QMutexLocker lock(&m_mutex);
        platform::RunningApplication app;
        app.pid = m_nextPid++;
        app.bundleIdentifier = bundleID;
        app.localizedName = name;
        app.bundlePath = bundlePath;
        m_apps.append(app);
    }
    // Reset outside the lock: QMutex is not recursive, so a list() call reached from here on this
    // thread would deadlock.
    RunningApps::resetSnapshot();
}

void FakeRunningApps::addCopy(const QString &bundleID, const QString &name, const QString &bundlePath,
                              std::optional<int> quitAfterPolls)
{
    {
        QMutexLocker lock(&m_mutex);
        platform::RunningApplication app;
        app.pid = m_nextPid++;
        app.bundleIdentifier = bundleID;
        app.localizedName = name;
        app.bundlePath = bundlePath;
        m_apps.append(app);
        m_quits.insert(app.pid, Quit{quitAfterPolls});
    }
    RunningApps::resetSnapshot();
}

bool FakeRunningApps::terminate(const platform::RunningApplication &app)
{
    QMutexLocker lock(&m_mutex);
    // Recorded even when the request is refused, so tests also see requests for entries made by
    // add(), which have no quit record.
    m_terminateRequests.append(app.pid);
    const auto found = m_quits.find(app.pid);
    if (found == m_quits.end())
        return false;
    found->asked = true;
    return true;
}

bool FakeRunningApps::hasTerminated(const platform::RunningApplication &app) const
{
    bool ended = false;
    {
        QMutexLocker lock(&m_mutex);
        ++m_polls;
        const auto found = m_quits.find(app.pid);
        // Without a quit record, an application counts as ended as soon as its process number is
        // off the list.
        if (found == m_quits.end())
            return !std::any_of(m_apps.cbegin(), m_apps.cend(),
                                [&app](const platform::RunningApplication &a) { return a.pid == app.pid; });
        if (found->asked)
            ++found->polls;
        // With a limit of 2, the first look after the request gives 1 and false, the second gives
        // 2 and true. Looks before the request don't count, and an empty limit never ends.
        ended = found->asked && found->afterPolls && found->polls >= *found->afterPolls;
        if (ended)
            m_apps.removeIf([&app](const platform::RunningApplication &a) { return a.pid == app.pid; });
    }
    if (ended)
        RunningApps::resetSnapshot();
    return ended;
}

QList<qint64> FakeRunningApps::terminateRequests() const
{
    QMutexLocker lock(&m_mutex);
    return m_terminateRequests;
}

int FakeRunningApps::polls() const
{
    QMutexLocker lock(&m_mutex);
    return m_polls;
}

void FakeRunningApps::clear()
{
    {
        QMutexLocker lock(&m_mutex);
        // Process numbers keep rising after this, so a new entry is never mistaken for a cleared
        // one.
        m_apps.clear();
        m_quits.clear();
    }
    RunningApps::resetSnapshot();
}

void FakeRunningApps::remove(const QString &bundleID)
{
    {
        QMutexLocker lock(&m_mutex);
        m_apps.removeIf([&](const platform::RunningApplication &app) { return app.bundleIdentifier == bundleID; });
    }
    RunningApps::resetSnapshot();
}

QList<platform::RunningApplication> FakeRunningApps::list() const
{
    QMutexLocker lock(&m_mutex);
    m_queryThreads.append(QThread::currentThread());
    return m_apps;
}

int FakeRunningApps::queries() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_queryThreads.size());
}

QList<QThread *> FakeRunningApps::queryThreads() const
{
    QMutexLocker lock(&m_mutex);
    return m_queryThreads;
}

bool FakeRunningApps::waitUntilPublished() const
{
    // The first entry's name wins when several share a bundle identifier. The mutex is released
    // before the wait, since list() needs it to answer the refresh.
    QHash<QString, QString> expected;
    {
        QMutexLocker lock(&m_mutex);
        for (const platform::RunningApplication &app : m_apps)
            if (!expected.contains(app.bundleIdentifier))
                expected.insert(app.bundleIdentifier, app.localizedName);
    }
    // Reading a forgotten list asks for a new one; a forgotten list reads as
    // empty, so the wait also lasts until no list is being taken.
    RunningAppsMonitor &monitor = RunningAppsMonitor::shared();
    return QTest::qWaitFor([&] { return monitor.names() == expected && !monitor.refreshing(); }, 5000);
}
