/*
 * Answers whether motion is reduced and tracks the armed period in which entrances play. The first
 * noteReveal() while armed sets a deadline; revealArmed() checks it against the clock, and the
 * timer later clears the state and tells QML.
 */
#include "design/MotionPolicy.h"

#include "design/DesignSettings.h"
#include "foundation/Clock.h"
#include "platform/desktop/Appearance.h"

MotionPolicy::MotionPolicy(QObject *parent)
    : QObject(parent)
{
    DesignSettings::reducedEffects.onChanged(this, [this] { emit reducedChanged(); });
    m_resetTimer.setSingleShot(true);
    connect(&m_resetTimer, &QTimer::timeout, this, [this] { finishPendingReset(); });
}

MotionPolicy *MotionPolicy::shared()
{
    static MotionPolicy *policy = new MotionPolicy;
    return policy;
}

MotionPolicy *MotionPolicy::create(QQmlEngine *, QJSEngine *)
{
    MotionPolicy *policy = shared();
    QJSEngine::setObjectOwnership(policy, QJSEngine::CppOwnership);
    return policy;
}

bool MotionPolicy::isReduced()
{
    return DesignSettings::reducedEffects.get() || platform::prefersReducedMotion();
}

bool MotionPolicy::revealArmed() const
{
    // The clock decides, so the disarming holds even before the timer fires.
    if (m_resetPending && Clock::shared().monotonicMs() >= m_resetAt)
        return false;
    return m_armed;
}

void MotionPolicy::setRevealArmed(bool armed)
{
    const bool before = revealArmed();
    m_armed = armed;
    // A leftover deadline that had already passed would make a newly armed state read as disarmed.
    m_resetPending = false;
    m_resetTimer.stop();
    if (before != revealArmed())
        emit revealArmedChanged();
}

bool MotionPolicy::revealStartsShown() const
{
    if (!revealArmed())
        return true;
    return platform::prefersReducedMotion();
}

void MotionPolicy::noteReveal()
{
    // Later entrances don't move the deadline: with the first at 1000 ms it stays 2600, even if
    // another follows at 2000.
    if (!revealArmed() || m_resetPending)
        return;
    m_resetPending = true;
    m_resetAt = Clock::shared().monotonicMs() + kRevealResetMs;
    m_resetTimer.start(int(kRevealResetMs));
}

void MotionPolicy::finishPendingReset()
{
    if (!m_resetPending)
        return;
    // The timer and Clock may disagree. If it fires with 10 ms left by Clock, it is started again
    // for those 10 ms.
    const qint64 left = m_resetAt - Clock::shared().monotonicMs();
    if (left > 0) {
        m_resetTimer.start(int(left));
        return;
    }
    m_resetPending = false;
    m_armed = false;
    emit revealArmedChanged();
}

#include "moc_MotionPolicy.cpp"
