/*
 * The filter swallows a Quit event while changingFiles answers true and starts the timer. poll()
 * then looks until the work is idle or the longest wait is over, and calls the quit hook.
 */
#include "app/QuitGate.h"

#include "foundation/Clock.h"

#include <QEvent>

QuitGate::QuitGate(Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
    connect(&m_poll, &ClockTimer::timeout, this, &QuitGate::poll);
}

bool QuitGate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Quit || m_released)
        return QObject::eventFilter(watched, event);
    // Further requests join the held one: no second announcement, and the wait is not restarted.
    if (m_holding)
        return true;
    if (!m_hooks.changingFiles || !m_hooks.changingFiles())
        return QObject::eventFilter(watched, event);
    m_holding = true;
    m_idleLooks = 0;
    m_heldSinceMs = Clock::shared().monotonicMs();
    if (m_hooks.announce)
        m_hooks.announce();
    m_poll.start(pollMs);
    return true;
}

void QuitGate::poll()
{
    if (!m_holding)
        return;
    const qint64 waited = Clock::shared().monotonicMs() - m_heldSinceMs;
    if (waited < longestWaitMs) {
        // Idle twice in a row: a result that has just come back from the
        // worker is recorded on this thread before the quit goes through.
        if (m_hooks.changingFiles && m_hooks.changingFiles()) {
            // One busy look starts the count again: idle, busy, idle still waits for another idle
            // look.
            m_idleLooks = 0;
            if (waited >= stopWorkAfterMs && m_hooks.stopChangingFiles)
                m_hooks.stopChangingFiles();
        } else {
            ++m_idleLooks;
        }
        if (m_idleLooks < 2) {
            m_poll.start(pollMs);
            return;
        }
    }
    m_holding = false;
    // Set before the hook runs, or the Quit it sends could be held again.
    m_released = true;
    if (m_hooks.quit)
        m_hooks.quit();
}

#include "moc_QuitGate.cpp"
