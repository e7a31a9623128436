/*
 * Turns playback times, bar geometry and clock ticks into the texts and numbers that the media
 * views show. The functions depend only on their arguments, apart from the language picked for
 * some texts. Durations that are zero, negative or NaN take a path of their own before any
 * division.
 */
#include "notch/NotchMusicRules.h"

#include "foundation/Lang.h"

#include <algorithm>
#include <cmath>

NotchMusicRules::NotchMusicRules(QObject *parent)
    : QObject(parent)
{
}

QString NotchMusicRules::timeText(double seconds)
{
    // Tested before the cast, as converting NaN or infinity to an integer is undefined.
    const qint64 whole = std::isfinite(seconds) && seconds > 0 ? qint64(seconds) : 0;
    return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
}

QString NotchMusicRules::remainingText(double position, double duration)
{
    if (!(duration > 0))
        return Lang::pick("实时", "LIVE");
    return QStringLiteral("\u2212") + timeText(std::max(0.0, duration - position));
}

double NotchMusicRules::artworkRadius(double size)
{
    return size < 40 ? 0.22 * size : std::min(0.12 * size, 15.0);
}

double NotchMusicRules::noteSize(double size)
{
    return std::max(0.23 * size, 10.0);
}

double NotchMusicRules::fraction(double value, double duration)
{
    if (!(duration > 0))
        return 0;
    return std::clamp(value / duration, 0.0, 1.0);
}

double NotchMusicRules::handleX(double value, double duration, double width)
{
    // Centres a handle 7 wide on the filled end and keeps it on the bar: at width 200, half gives
    // 96.5 and the end gives 193.
    return std::max(0.0, std::min(fraction(value, duration) * width - 3.5, width - 7));
}

double NotchMusicRules::dragValue(double x, double width, double duration)
{
    if (!(width > 0) || !(duration > 0))
        return 0;
    return std::clamp(duration * (x / width), 0.0, duration);
}

double NotchMusicRules::stepped(double value, double duration, double step)
{
    // A negative duration would otherwise put the clamp's bounds in the wrong order.
    return std::clamp(value + step, 0.0, std::max(duration, 0.0));
}

QString NotchMusicRules::positionText(double value, double duration)
{
    const auto whole = [](double v) { return std::isfinite(v) ? qint64(v) : 0; };
    return QString::number(whole(value)) + QStringLiteral(" / ") + QString::number(whole(duration))
           + Lang::pick(" 秒", " seconds");
}

double NotchMusicRules::tick(double msSinceEpoch)
{
    constexpr double kReferenceDateMs = 978307200000.0;
    return std::floor(6 * (msSinceEpoch - kReferenceDateMs) / 1000);
}

double NotchMusicRules::barLevel(double tick, int index)
{
    static constexpr double kStill[] = {0.45, 0.8, 1.0, 0.6};
    if (tick < 0)
        return kStill[std::clamp(index, 0, 3)];
    // Hashes tick and index in wrapping unsigned arithmetic, so a bar has the same level whenever
    // its tick is asked for again, from 0.3 to just under 1.
    quint64 h = quint64(qint64(tick)) * 2654435761ULL + quint64(index) * 40503ULL;
    h ^= h >> 13;
    h *= 1540483477ULL;
    h ^= h >> 15;
    return 0.3 + 0.7 * double(h % 1000) / 1000;
}

#include "moc_NotchMusicRules.cpp"
