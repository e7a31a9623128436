/*
 * Starts the shared system monitor as an entry of the service list.
 */
#include "monitor/SystemMonitorService.h"

#include "monitor/SystemMonitor.h"

QString SystemMonitorService::name() const
{
    return QStringLiteral("SystemMonitor");
}

void SystemMonitorService::start()
{
    SystemMonitor::shared().start();
}
