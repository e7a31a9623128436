/*
 * Builds a summary of what the program did over the last week or the current year, and words it as
 * one line. The period's bounds come first, and every later count uses them: clean records are
 * filtered by exact time, care log counters by day. Free space and battery health are read live,
 * so they describe the moment of the call and not the period. Nothing is cached, so each build
 * reads its sources again.
 */
#include "overview/CareReport.h"

#include "foundation/CareLog.h"
#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "overview/TimelineRows.h"
#include "platform/sensors/MachineInfo.h"
#include "platform/volumes/Volumes.h"
#include "security/ChangeGuard.h"

#include <algorithm>

namespace {

constexpr qint64 kWeekSeconds = 7 * 24 * 3600;
constexpr qint64 kBillion = 1000000000;

QDateTime periodStart(CareReport::Period period, const QDateTime &to)
{
    // A week is a fixed span of 604,800 seconds, so its start can fall at another local hour when
    // the clocks changed in between.
    if (period == CareReport::Period::week)
        return to.addSecs(-kWeekSeconds);
    // The year comes from `to` in local time. If 1 January has no valid local midnight, the start
    // falls back to `to` and the period shrinks to that one instant.
    const QDateTime start(QDate(to.toLocalTime().date().year(), 1, 1), QTime(0, 0), Qt::LocalTime);
    return start.isValid() ? start : to;
}

qint64 homeFreeSpace()
{
    // 0 stands for a volume that could not be read, so a caller cannot tell it from a full disk.
    const platform::VolumeCapacity capacity = platform::Volumes::shared().capacity(FS::home());
    if (!capacity.ok)
        return 0;
    return capacity.freeForUse();
}

} // namespace

QString CareReport::rawValue(Period period)
{
    return period == Period::year ? QStringLiteral("year") : QStringLiteral("week");
}

std::optional<CareReport::Period> CareReport::fromRawValue(const QString &raw)
{
    // The match is exact and case-sensitive, and it mirrors rawValue(). Anything else gives no
    // period, so the caller picks its own default.
    if (raw == QLatin1String("week"))
        return Period::week;
    if (raw == QLatin1String("year"))
        return Period::year;
    return std::nullopt;
}

CareReport CareReport::build(Period period, const QDateTime &to, const QList<CleanRecord> &records)
{
    CareReport report;
    report.period = period;
    report.to = to;
    report.from = periodStart(period, to);

    for (const CleanRecord &record : records) {
        if (record.date < report.from || record.date > report.to)
            continue;
        // An undone clean-up is no clean-up of the period, but what it
        // deleted outright (or what was later removed from the Trash) was
        // given back all the same, as the journal counts it.
        if (!record.undone.value_or(false))
            ++report.cleanups;
        report.freed += TimelineRows::freedBytes(record);
    }

    report.diskFree = homeFreeSpace();

    // Day keys widen the range to whole days. A week ending on a Wednesday at 15:00 also counts
    // the morning of the Wednesday before, while clean records from that morning are left out.
    const QString fromKey = CareLog::dayKey(report.from);
    const QString toKey = CareLog::dayKey(report.to);
    report.screenshots = int(CareLog::sum(CareLog::load(), CareLog::Counter::screenshotsTidied, fromKey, toKey));
    report.questions = int(CareLog::sum(CareLog::load(), CareLog::Counter::assistantQuestions, fromKey, toKey));

    // The change guard's alerts since the start; no upper bound.
    const QList<QDateTime> alerts = ChangeGuard::eventDates();
    report.alerts = int(std::count_if(alerts.cbegin(), alerts.cend(),
                                      [&report](const QDateTime &date) { return date >= report.from; }));

    // Without a battery reading the field stays empty, which keeps "unknown" apart from 0 percent.
    if (const std::optional<platform::BatteryInfo> battery = platform::MachineInfo::shared().readBattery())
        report.batteryHealth = battery->maxCapacityPercent;
    return report;
}

QString CareReport::summary(const CareReport &report)
{
    const bool week = report.period == Period::week;
    // The first branch that applies wins, so screenshots are mentioned only when not a single byte
    // was freed.
    if (report.freed >= 1) {
        const QString size = formatBytes(report.freed);
        const QString prefix = week ? QString::fromUtf8("这周") : QString::fromUtf8("这一年");
        const QString period = week ? QStringLiteral("week") : QStringLiteral("year");
        // From 1,000,000,000 bytes the line says "Freed". Anything smaller, such as 300,000,000,
        // gets the more modest "Tidied".
        if (report.freed >= kBillion)
            return Lang::pick(prefix + QString::fromUtf8("帮你腾出了 ") + size,
                              QStringLiteral("Freed %1 this %2").arg(size, period));
        return Lang::pick(prefix + QString::fromUtf8("帮你收拾了 ") + size,
                          QStringLiteral("Tidied %1 this %2").arg(size, period));
    }
    if (report.screenshots >= 1)
        return Lang::counted(report.screenshots, "帮你收好了 %1 张截图", "Filed away %1 screenshot",
                             "Filed away %1 screenshots");
    return Lang::pick("这台 Mac 一切都好", "Your Mac is doing great");
}
