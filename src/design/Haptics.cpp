/*
 * Plays trackpad haptics through the platform layer. Both kinds stamp one shared monotonic time,
 * which mutes a tap that follows too closely.
 */
#include "design/Haptics.h"

#include "foundation/Clock.h"
#include "platform/desktop/HapticFeedback.h"

Haptics *Haptics::shared()
{
    static Haptics *haptics = new Haptics;
    return haptics;
}

Haptics *Haptics::create(QQmlEngine *, QJSEngine *)
{
    Haptics *haptics = shared();
    QJSEngine::setObjectOwnership(haptics, QJSEngine::CppOwnership);
    return haptics;
}

bool Haptics::tap()
{
    const qint64 now = Clock::shared().monotonicMs();
    // The bound is inclusive: 80 ms is refused, 81 ms plays. A refused tap leaves the stamp alone.
    if (m_last && now - *m_last <= kSpacingMs)
        return false;
    m_last = now;
    platform::performHaptic(platform::HapticPattern::Alignment);
    return true;
}

void Haptics::levelChange()
{
    m_last = Clock::shared().monotonicMs();
    platform::performHaptic(platform::HapticPattern::LevelChange);
}

#include "moc_Haptics.cpp"
