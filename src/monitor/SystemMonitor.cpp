#include "monitor/SystemMonitor.h"

#include "foundation/Clock.h"

SystemMonitor::SystemMonitor(QObject *parent)
    : QObject(parent)
{
}

SystemMonitor &SystemMonitor::shared()
{
    static SystemMonitor *instance = new SystemMonitor;
    return *instance;
}

void SystemMonitor::noteStorage(qint64 diskTotal, qint64 diskFree, qint64 memoryTotal, qint64 memoryUsed)
{
    ++m_storageRevision;
    emit storageRevisionChanged();
    m_lastDiskSample = Clock::shared().now();
    setDiskFree(diskFree);
    setDiskUsed(diskTotal < 1 ? 0.0 : double(diskTotal - diskFree) / double(diskTotal));
    setMemory(memoryTotal < 1 ? 0.0 : double(memoryUsed) / double(memoryTotal));
    // The status item redraws from these figures once it exists.
    emit storageSampled(diskFree, diskTotal);
}

void SystemMonitor::setMemory(double value)
{
    if (m_memory == value)
        return;
    m_memory = value;
    emit memoryChanged();
}

void SystemMonitor::setDiskFree(qint64 value)
{
    if (m_diskFree == value)
        return;
    m_diskFree = value;
    emit diskFreeChanged();
}

void SystemMonitor::setDiskUsed(double value)
{
    if (m_diskUsed == value)
        return;
    m_diskUsed = value;
    emit diskUsedChanged();
}
