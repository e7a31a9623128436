/*
 * Keeps the pending steps in a map sorted by deadline and then by id, and points one single-shot
 * timer at the first of them. Adding, cancelling and firing all end in rearm(), which sets that
 * timer again. A second map from id to deadline lets cancel() rebuild the sorted key without a
 * search.
 */
#include "mascot/PemmoTimeline.h"

#include "foundation/Clock.h"

#include <algorithm>
#include <cmath>

PemmoTimeline::PemmoTimeline(QObject *parent)
    : QObject(parent)
{
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    connect(&m_wake, &QTimer::timeout, this, &PemmoTimeline::fireDue);
}

qint64 PemmoTimeline::nowMs()
{
    return Clock::shared().monotonicMs();
}

PemmoTimeline::Id PemmoTimeline::at(qint64 deadlineMs, std::function<void()> fire)
{
    const Id id = m_nextId++;
    m_steps.emplace(Key{deadlineMs, id}, std::move(fire));
    m_deadlines.emplace(id, deadlineMs);
    rearm();
    return id;
}

PemmoTimeline::Id PemmoTimeline::after(double seconds, std::function<void()> fire)
{
    return at(nowMs() + qint64(std::llround(seconds * 1000.0)), std::move(fire));
}

void PemmoTimeline::cancel(Id id)
{
    const auto found = m_deadlines.find(id);
    if (found == m_deadlines.end())
        return;
    m_steps.erase(Key{found->second, id});
    m_deadlines.erase(found);
    rearm();
}

qint64 PemmoTimeline::nextDeadline() const
{
    return m_steps.empty() ? -1 : m_steps.begin()->first.first;
}

void PemmoTimeline::fireDue()
{
    // A step may lead back here; the loop already running picks up whatever is due, so steps do
    // not nest.
    if (m_firing)
        return;
    m_firing = true;
    while (!m_steps.empty() && m_steps.begin()->first.first <= nowMs()) {
        auto first = m_steps.begin();
        // The step leaves both maps before it runs, so it may add or cancel steps, itself
        // included, without upsetting the loop.
        std::function<void()> fire = std::move(first->second);
        m_deadlines.erase(first->first.second);
        m_steps.erase(first);
        fire();
    }
    m_firing = false;
    rearm();
}

void PemmoTimeline::advance(ManualClock &clock, qint64 ms)
{
    const qint64 end = clock.monotonicMs() + ms;
    fireDue();
    while (true) {
        const qint64 next = nextDeadline();
        if (next < 0 || next > end)
            break;
        if (next > clock.monotonicMs())
            clock.advance(next - clock.monotonicMs());
        fireDue();
    }
    if (end > clock.monotonicMs())
        clock.advance(end - clock.monotonicMs());
    fireDue();
}

void PemmoTimeline::rearm()
{
    if (m_firing)
        return;
    if (m_steps.empty()) {
        m_wake.stop();
        return;
    }
    // A past deadline gives 0. One more than 24 hours off wakes the timer early; fireDue() then
    // finds nothing due and rearms.
    m_wake.start(int(std::clamp<qint64>(nextDeadline() - nowMs(), 0, 24 * 3600 * 1000)));
}

#include "moc_PemmoTimeline.cpp"
