#include "mascot/PemmoLook.h"

#include "mascot/MascotSettings.h"
#include "mascot/PemmoRhythm.h"

#include <array>

namespace {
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
    if (!byTimeEnabled())
        return plain;
    const bool codingLate = PemmoRhythm::shared().codingLately(date);
    return scheduled(date.toLocalTime(), QLocale::system(), codingLate);
}

PemmoLook PemmoLook::scheduled(const QDateTime &date, const QLocale &locale, bool codingLate)
{
    const QTime time = date.time();
    const int hour = time.isValid() ? time.hour() : 12;
    const int minute = time.isValid() ? time.minute() : 0;
    const int t = hour * 60 + minute;
    const int day = date.date().dayOfWeek();
    const bool night = hour == 23 || hour < 6;
    if (night)
        return codingLate ? nightOwl : sleep;
    if (!locale.weekdays().contains(Qt::DayOfWeek(day)))
        return weekend;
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
