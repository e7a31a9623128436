#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

// The care log: per-day counters of things the program did for the user that
// no other store keeps (screenshots filed, questions asked of the assistant,
// ...), under the defaults key "careLog" as a dictionary from day key
// ("2026-03-07", local calendar) to a dictionary from counter key to count.
// Days with nothing counted are absent; the newest 400 days are kept.
//
// Any thread may bump: one lock covers each read-change-write, so two bumps
// at the same moment both count. A stored log that does not read as counters
// reads as empty; before a bump replaces it, its value is kept aside under
// the key "careLog.unreadable-<UTC time>".
namespace CareLog {

enum class Counter { screenshotsTidied, photosCleaned, backupsRemoved, batteryReminders, assistantQuestions };

inline constexpr int maxDays = 400;
extern const QString key; // "careLog"

QString rawValue(Counter counter);
// "%04d-%02d-%02d" of the date's day in the local calendar.
QString dayKey(const QDateTime &date);

// Adds `n` to the counter on the day of `date`; n < 1 does nothing.
void bump(Counter counter, qint64 n, const QDateTime &date);
// The stored log; empty when absent or malformed.
QVariantMap load();
void save(const QVariantMap &log);
// Whether a stored value reads as a log: every day a dictionary of integers.
bool readable(const QVariant &value);

// The sum of one counter over the days from `fromKey` to `toKey`, both included.
qint64 sum(const QVariantMap &log, Counter counter, const QString &fromKey, const QString &toKey);

} // namespace CareLog
