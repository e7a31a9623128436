#pragma once

#include "foundation/CleanRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// What the program did for the user over the past week or the current year,
// made on demand and never stored: the space given back and the clean-ups
// counted from the clean history, screenshots filed and questions asked from
// the care log, and the battery's health and the free space at the moment
// of the report.
struct CareReport
{
    enum class Period { week, year };

    Period period = Period::week;
    QDateTime from;
    QDateTime to;
    qint64 freed = 0;
    int cleanups = 0;
    int screenshots = 0;
    int alerts = 0;
    int questions = 0;
    std::optional<int> batteryHealth;
    qint64 diskFree = 0;

    bool operator==(const CareReport &) const = default;

    static QString rawValue(Period period);
    static std::optional<Period> fromRawValue(const QString &raw);

    // The report for `period` ending at `to` over `records` (the whole clean
    // history). A week starts 7 × 24 hours before `to`, a year at local
    // midnight of its 1 January. Clean-ups count by exact time (both ends
    // included, undone ones never) and give back what the journal says they
    // freed for good; the care log's counters count by day, from the day of
    // `from` through the day of `to`. Reads the care log, the battery and the
    // home's volume.
    static CareReport build(Period period, const QDateTime &to, const QList<CleanRecord> &records);
    // One line in the user's language, ranked by what was freed, then by the
    // screenshots filed.
    static QString summary(const CareReport &report);
};
