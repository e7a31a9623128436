/*
 * Samples the system status as soon as it starts, then sets the timer again after each sample, so
 * the next wait begins only once the sample call has returned.
 */
#include "app/SystemMonitorService.h"

#include "app/SystemStatus.h"

SystemMonitorService::SystemMonitorService(std::function<void()> sample, QObject *parent)
    : QObject(parent)
    , m_sample(sample ? std::move(sample) : std::function<void()>([] { SystemStatus::shared().refresh(); }))
{
    connect(&m_timer, &ClockTimer::timeout, this, &SystemMonitorService::pass);
}

void SystemMonitorService::start()
{
    pass();
}

void SystemMonitorService::stop()
{
    m_timer.stop();
}

void SystemMonitorService::pass()
{
    m_sample();
    m_timer.start(intervalMs);
}
