/*
 * Keeps day counters as a nested map under one defaults key. bump reads the stored value, adds to
 * one counter, trims the oldest days and saves, all under one lock. readable decides whether a
 * stored value is used at all, and sum relies on day keys sorting as text in calendar order.
 */
#include "foundation/CareLog.h"

#include "foundation/Clock.h"
#include "foundation/Defaults.h"

#include <QMutex>

namespace CareLog {

const QString key = QStringLiteral("careLog");

namespace {

QMutex &logLock()
{
    static QMutex lock;
    return lock;
}

bool isInteger(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        // Doubles and numeric strings are refused as well, and one such count makes the whole log
        // unreadable.
        return false;
    }
}

// Keeps a log that cannot be read beside it, under a key of its own, before
// a bump replaces it.
void keepAside(const QVariant &value)
{
    Defaults &defaults = Defaults::shared();
    const QString base = key + QStringLiteral(".unreadable-")
                         + Clock::shared().now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString asideKey = base;
    // If the name for this second is taken, ".2", ".3" and so on are tried, so an earlier kept
    // value is never overwritten.
    for (int n = 2; defaults.contains(asideKey); ++n)
        asideKey = base + QLatin1Char('.') + QString::number(n);
    defaults.setValue(asideKey, value);
}

} // namespace

QString rawValue(Counter counter)
{
    switch (counter) {
    case Counter::screenshotsTidied:
        return QStringLiteral("screenshotsTidied");
    case Counter::photosCleaned:
        return QStringLiteral("photosCleaned");
    case Counter::backupsRemoved:
        return QStringLiteral("backupsRemoved");
    case Counter::batteryReminders:
        return QStringLiteral("batteryReminders");
    case Counter::assistantQuestions:
        return QStringLiteral("assistantQuestions");
    }
    return {};
}

QString dayKey(const QDateTime &date)
{
    const QDate day = date.toLocalTime().date();
    // Zero padding makes text order equal date order, which both the trimming in bump and the
    // range in sum depend on.
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

bool readable(const QVariant &value)
{
    // An empty dictionary passes, and so does a day without counters; a missing value fails here.
    if (value.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap days = value.toMap();
    for (auto day = days.cbegin(); day != days.cend(); ++day) {
        if (day.value().typeId() != QMetaType::QVariantMap)
            return false;
        const QVariantMap counters = day.value().toMap();
        for (const QVariant &count : counters)
            if (!isInteger(count))
                return false;
    }
    return true;
}

QVariantMap load()
{
    const QVariant stored = Defaults::shared().value(key);
    return readable(stored) ? stored.toMap() : QVariantMap();
}

void save(const QVariantMap &log)
{
    Defaults::shared().setValue(key, log);
}

void bump(Counter counter, qint64 n, const QDateTime &date)
{
    if (n < 1)
        return;
    QMutexLocker locked(&logLock());
    const QVariant stored = Defaults::shared().value(key);
    QVariantMap log;
    // A missing value is not readable either, but there is nothing to keep, so it takes the other
    // branch and starts an empty log.
    if (stored.isValid() && !readable(stored))
        keepAside(stored);
    else
        log = stored.toMap();

    const QString day = dayKey(date);
    QVariantMap counters = log.value(day).toMap();
    const QString raw = rawValue(counter);
    // A missing day or counter reads as 0, so a first bump by 2 stores 2 and a later one by 3
    // stores 5.
    counters.insert(raw, counters.value(raw).toLongLong() + n);
    // With 400 newer days present, a day older than all of them is trimmed again just below.
    log.insert(day, counters);
    // QVariantMap keeps its keys in ascending order: the first are the oldest days.
    while (log.size() > maxDays)
        log.erase(log.begin());
    // Runs with the log lock held, so save must not take that lock itself.
    save(log);
}

qint64 sum(const QVariantMap &log, Counter counter, const QString &fromKey, const QString &toKey)
{
    const QString raw = rawValue(counter);
    qint64 total = 0;
    // Starts at the first stored day not before `fromKey`, so neither end needs to exist in the
    // log. A reversed range stops at once and gives 0.
    for (auto day = log.lowerBound(fromKey); day != log.cend() && day.key() <= toKey; ++day)
        total += day.value().toMap().value(raw).toLongLong();
    return total;
}

} // namespace CareLog
