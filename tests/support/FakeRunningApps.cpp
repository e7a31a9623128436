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
        app.pid = 1000 + m_apps.size();
        app.bundleIdentifier = bundleID;
        app.localizedName = name;
        app.bundlePath = bundlePath;
        m_apps.append(app);
    }
    RunningApps::resetSnapshot();
}

void FakeRunningApps::clear()
{
    {
        QMutexLocker lock(&m_mutex);
        m_apps.clear();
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
