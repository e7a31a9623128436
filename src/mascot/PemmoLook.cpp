/*
 * Chooses the mascot's outfit from the clock and gives each outfit its stored name and spoken
 * line. forDate() gathers the outside facts (the setting, the recent coding and the system locale)
 * and hands them to scheduled(), which works from its arguments alone. The names convert both ways
 * through one table.
 */
#include "mascot/PemmoLook.h"

#include "foundation/Lang.h"
#include "mascot/MascotSettings.h"
#include "mascot/PemmoRhythm.h"

#include <array>

namespace {
// The position in this table is the enumerator's number, used in both directions, so the order
// must follow Value.
constexpr std::array<const char *, 8> kNames{"plain",   "commute", "lunch",   "slack",
                                             "offWork", "sleep",   "weekend", "nightOwl"};
} // namespace

QString PemmoLook::rawValue() const
{
    return QString::fromLatin1(kNames.at(std::size_t(m_value)));
}

std::optional<PemmoLook> PemmoLook::fromRawValue(const QString &raw)
{
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (raw == QLatin1String(kNames[i]))
            return PemmoLook(Value(i));
    }
    return std::nullopt;
}

bool PemmoLook::byTimeEnabled()
{
    return MascotSettings::pemmoLookByTime.get();
}

PemmoLook PemmoLook::forDate(const QDateTime &date)
{
    // With the setting off, the rhythm is not even asked.
    if (!byTimeEnabled())
        return plain;
    const bool codingLate = PemmoRhythm::shared().codingLately(date);
    return scheduled(date.toLocalTime(), QLocale::system(), codingLate);
}

PemmoLook PemmoLook::scheduled(const QDateTime &date, const QLocale &locale, bool codingLate)
{
    const QTime time = date.time();
    // An invalid time is read as noon.
    const int hour = time.isValid() ? time.hour() : 12;
    const int minute = time.isValid() ? time.minute() : 0;
    const int t = hour * 60 + minute;
    const int day = date.date().dayOfWeek();
    // Night is tested before the weekend and the workday hours, so Saturday at 23:30 gives sleep
    // or nightOwl, not weekend.
    const bool night = hour == 23 || hour < 6;
    if (night)
        return codingLate ? nightOwl : sleep;
    // The locale decides which days are working days, so the weekend need not be Saturday and
    // Sunday.
    if (!locale.weekdays().contains(Qt::DayOfWeek(day)))
        return weekend;
    // Friday ends early: 17:00 is 17 × 60 = 1020 and already gives offWork. On another workday
    // 17:30, or 1050, falls between slack and offWork and stays plain until 18:00.
    if (day == Qt::Friday && t >= 1020)
        return offWork;
    if (t >= 420 && t < 600)
        return commute;
    if (t >= 690 && t < 810)
        return lunch;
    if (t >= 840 && t < 1020)
        return slack;
    if (t >= 1080 && t < 1380)
        return offWork;
    return plain;
}

// Plain has no line, so callers must expect an empty optional.
std::optional<QString> PemmoLook::line() const
{
    switch (m_value) {
    case plain:
        return std::nullopt;
    case commute:
        return Lang::pick("早，开工啦", "Morning! Clocking in");
    case lunch:
        return Lang::pick("吃饭啦！", "Lunchtime!");
    case slack:
        return Lang::pick("歇口气，喝点水～", "Time for a little break~");
    case offWork:
        return Lang::pick("下班啦！", "Off the clock!");
    case sleep:
        return Lang::pick("该睡觉啦", "Bedtime soon");
    case weekend:
        return Lang::pick("周末！放假啦", "Weekend! Day off");
    case nightOwl:
        return Lang::pick("还在写代码呀，我戴上耳机陪你", "Still coding? Headphones on, I'm with you");
    }
    return std::nullopt;
}
