/*
 * Gathers the disk, memory and Full Disk Access figures off the GUI thread and offers them to QML.
 * A refresh asks the sampler for a read, which runs sample() and hands the result to publish().
 * There each changed figure is stored before its signal goes out, so a slot that reads it back
 * gets the new value.
 */
#include "monitor/SystemStatus.h"

#include "foundation/FS.h"
#include "monitor/SystemMonitor.h"

SystemStatus::SystemStatus(QObject *parent)
    : QObject(parent)
    , m_sampler(this, &SystemStatus::sample, [this](const Figures &f) { publish(f); })
{
    refresh();
}

SystemStatus &SystemStatus::shared()
{
    static SystemStatus *instance = new SystemStatus(nullptr);
    return *instance;
}

SystemStatus *SystemStatus::create(QQmlEngine *, QJSEngine *)
{
    SystemStatus *status = &shared();
    // Otherwise the QML engine would take ownership and could delete the shared instance.
    QJSEngine::setObjectOwnership(status, QJSEngine::CppOwnership);
    return status;
}

void SystemStatus::refresh()
{
    m_sampler.request();
}

SystemStatus::Figures SystemStatus::sample()
{
    // statvfs, /proc/meminfo and the protected files: none of it on the GUI thread.
    return {DiskStatus::read(), MemoryStatus::read(), FS::probeFullDiskAccess()};
}

void SystemStatus::publish(const Figures &figures)
{
    if (!(figures.disk == m_disk)) {
        m_disk = figures.disk;
        emit diskChanged();
    }
    if (!(figures.memory == m_memory)) {
        m_memory = figures.memory;
        emit memoryChanged();
    }
    SystemMonitor::shared().noteStorage(m_disk.total, m_disk.free, m_memory.total, m_memory.used);
    if (figures.hasFDA != m_hasFDA) {
        m_hasFDA = figures.hasFDA;
        emit hasFDAChanged();
    }
    FS::setHasFullDiskAccess(figures.hasFDA);
    emit refreshed();
}

#include "moc_SystemStatus.cpp"
