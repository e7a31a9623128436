/*
 * Keeps a sampling loop going: each pass asks for a reading and arms the timer for the next, until
 * stop disarms it.
 */
#include "monitor/StatusRefreshService.h"

#include "monitor/SystemStatus.h"

StatusRefreshService::StatusRefreshService(std::function<void()> sample, QObject *parent)
    : QObject(parent)
    , m_sample(sample ? std::move(sample) : std::function<void()>([] { SystemStatus::shared().refresh(); }))
{
    connect(&m_timer, &ClockTimer::timeout, this, &StatusRefreshService::pass);
}

void StatusRefreshService::start()
{
    pass();
}

void StatusRefreshService::stop()
{
    m_timer.stop();
}

void StatusRefreshService::pass()
{
    m_sample();
    // Armed anew here, as one firing brings one pass.
    m_timer.start(intervalMs);
}

#include "moc_StatusRefreshService.cpp"
