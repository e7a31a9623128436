#include "support/FakeRunningApps.h"

#include "foundation/RunningApps.h"

FakeRunningApps::FakeRunningApps()
{
    platform::RunningApplications::install(this);
    RunningApps::resetSnapshot();
}

FakeRunningApps::~FakeRunningApps()
{
    platform::RunningApplications::install(nullptr);
    RunningApps::resetSnapshot();
}

void FakeRunningApps::add(const QString &bundleID, const QString &name)
{
    {
        QMutexLocker lock(&m_mutex);
        platform::RunningApplication app;
        app.pid = 1000 + m_apps.size();
        app.bundleIdentifier = bundleID;
        app.localizedName = name;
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

QList<platform::RunningApplication> FakeRunningApps::list() const
{
    QMutexLocker lock(&m_mutex);
    ++m_queries;
    return m_apps;
}

int FakeRunningApps::queries() const
{
    QMutexLocker lock(&m_mutex);
    return m_queries;
}
