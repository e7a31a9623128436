/*
 * Measures and words a scan's running time: a start value taken from nowMs goes to secondsSince,
 * and its result to elapsedText. The single instance is made on first use and keeps no state.
 */
#include "design/ScanningClock.h"

#include "foundation/Clock.h"
#include "foundation/Lang.h"

#include <cmath>

ScanningClock *ScanningClock::shared()
{
    static ScanningClock *clock = new ScanningClock;
    return clock;
}

ScanningClock *ScanningClock::create(QQmlEngine *, QJSEngine *)
{
    ScanningClock *clock = shared();
    QJSEngine::setObjectOwnership(clock, QJSEngine::CppOwnership);
    return clock;
}

QString ScanningClock::elapsedText(double seconds)
{
    // Negative and NaN input both fail the comparison and count as 0. 125.9 is cut to 125, which
    // gives 2 minutes and 5 seconds below.
    const qint64 s = seconds > 0 ? qint64(std::floor(seconds)) : 0;
    if (s < 60)
        return Lang::pick(QStringLiteral("%1 秒").arg(s), QStringLiteral("%1s").arg(s));
    const qint64 m = s / 60;
    const qint64 r = s % 60;
    return Lang::pick(QStringLiteral("%1 分 %2 秒").arg(m).arg(r), QStringLiteral("%1m %2s").arg(m).arg(r));
}

double ScanningClock::nowMs()
{
    return double(Clock::shared().monotonicMs());
}

double ScanningClock::secondsSince(double startMs)
{
    return (nowMs() - startMs) / 1000.0;
}

#include "moc_ScanningClock.cpp"
