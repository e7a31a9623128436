#include "foundation/RunningAppsMonitor.h"

#include "foundation/Clock.h"

RunningAppsMonitor::RunningAppsMonitor()
    : m_sampler(this, &RunningApps::listing, [this](const RunningApps::Listing &l) { publish(l); })
{
}

RunningAppsMonitor &RunningAppsMonitor::shared()
{
    static RunningAppsMonitor *instance = new RunningAppsMonitor;
    return *instance;
}

const QHash<QString, QString> &RunningAppsMonitor::names()
{
    // A forgotten list answers nothing until the next one arrives.
    if (m_hasPublished && m_published.generation != RunningApps::generation()) {
        m_published = {};
        m_hasPublished = false;
    }
    if (stale())
        refresh();
    return m_published.names;
}

void RunningAppsMonitor::refresh()
{
    m_sampler.request();
}

bool RunningAppsMonitor::stale() const
{
    return !m_hasPublished || m_published.generation != RunningApps::generation()
           || Clock::shared().monotonicMs() - m_published.takenMs >= 1000;
}

void RunningAppsMonitor::publish(const RunningApps::Listing &listing)
{
    // A list taken before the snapshot was forgotten is not published; a new
    // one is asked for instead.
    if (listing.generation != RunningApps::generation()) {
        refresh();
        return;
    }
    const bool differs = !m_hasPublished || listing.names != m_published.names;
    m_published = listing;
    m_hasPublished = true;
    if (differs)
        emit changed();
}

#include "moc_RunningAppsMonitor.cpp"
