/*
 * Checks a log of daily counters stored in Defaults as a nested map, from day key to counter name
 * to count. The tests seed it through save or by writing a raw value under CareLog::key, change it
 * with bump, and read it back with load or sum. A bump rewrites that one stored value, which is
 * why the 400-day limit, bumps from two threads and a value of the wrong shape are all tested
 * through it.
 */
#include "foundation/CareLog.h"
#include "foundation/Defaults.h"

#include <QDateTime>
#include <QThread>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Noon is far enough from midnight that a time one hour later, used below, still falls on the same
// day.
QDateTime localNoon(const QDate &day)
{
    return QDateTime(day, QTime(12, 0), Qt::LocalTime);
}

// A log of `days` consecutive days from 1 January 2025, one screenshot each.
QVariantMap fullLog(int days)
{
    // QVariantMap sorts by key, and zero-padded year-month-day keys sort by date, so firstKey() is
    // the oldest day. 401 days end on 2026-02-05.
    QVariantMap log;
    for (int i = 0; i < days; ++i)
        log.insert(CareLog::dayKey(localNoon(QDate(2025, 1, 1).addDays(i))), QVariantMap{{"screenshotsTidied", 1}});
    return log;
}

// The keys are found by their prefix, because the tests don't fix what follows it.
QStringList asideKeys()
{
    QStringList keys;
    for (const QString &key : Defaults::shared().keys())
        if (key.startsWith(QLatin1String("careLog.unreadable-")))
            keys << key;
    return keys;
}

} // namespace

TEST(CareLogTest, DayKeysAreTheLocalCalendarDay)
{
    // The first and last minutes of a day both belong to it. The year 987 is padded to four
    // digits, which keeps text order equal to date order.
    EXPECT_EQ(CareLog::dayKey(QDateTime(QDate(2026, 3, 7), QTime(0, 0), Qt::LocalTime)), "2026-03-07");
    EXPECT_EQ(CareLog::dayKey(QDateTime(QDate(987, 12, 31), QTime(23, 59), Qt::LocalTime)), "0987-12-31");
}

TEST(CareLogTest, BumpsAddUpAndTheNewest400DaysStay)
{
    const QDateTime newDay = localNoon(QDate(2026, 6, 1)); // after every stored day
    // A log one day over the limit, as an older version might have left it,
    // shows that a bump that does nothing does not trim either.
    struct Case
    {
        const char *name;
        int storedDays;
        qint64 by;
        qsizetype days;
        QString oldest;
        qint64 newCount;
    };
    const Case cases[] = {
        {"by 0 leaves the log as it is", 401, 0, 401, "2025-01-01", 0},
        {"by -1 leaves the log as it is", 401, -1, 401, "2025-01-01", 0},
        {"a new day on 400 days drops the oldest", 400, 2, 400, "2025-01-02", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Saving does not trim: the 401 days are still there after a bump by 0.
        CareLog::save(fullLog(c.storedDays));
        CareLog::bump(CareLog::Counter::screenshotsTidied, c.by, newDay);
        const QVariantMap log = CareLog::load();
        EXPECT_EQ(log.size(), c.days);
        // In the last case 400 stored days and the new one make 401, so 2025-01-01 goes and
        // 2025-01-02 comes first.
        EXPECT_EQ(log.firstKey(), c.oldest);
        // A day that is not in the log reads as an empty map and then as 0, which shows that bumps
        // by 0 and -1 add no entry.
        EXPECT_EQ(log.value(CareLog::dayKey(newDay)).toMap().value("screenshotsTidied").toLongLong(), c.newCount);
    }

    // Two counters of one day share the day; bumps of one counter add up.
    CareLog::save({});
    const QDateTime day = localNoon(QDate(2026, 5, 4));
    CareLog::bump(CareLog::Counter::assistantQuestions, 1, day);
    CareLog::bump(CareLog::Counter::assistantQuestions, 2, day.addSecs(3600));
    CareLog::bump(CareLog::Counter::screenshotsTidied, 5, day);
    EXPECT_EQ(CareLog::load(),
              (QVariantMap{{"2026-05-04", QVariantMap{{"assistantQuestions", 3}, {"screenshotsTidied", 5}}}}));
}

TEST(CareLogTest, BumpsFromSeveralThreadsAreNeverLost)
{
    const QDateTime day = localNoon(QDate(2026, 5, 4));
    std::vector<std::unique_ptr<QThread>> threads;
    // Two threads with 500 bumps each must give 1000. Every bump reads and writes the same stored
    // log, so without locking one thread could overwrite the other's count.
    for (int t = 0; t < 2; ++t)
        threads.emplace_back(QThread::create([day] {
            for (int i = 0; i < 500; ++i)
                CareLog::bump(CareLog::Counter::assistantQuestions, 1, day);
        }));
    for (auto &thread : threads)
        thread->start();
    for (auto &thread : threads)
        ASSERT_TRUE(thread->wait(QDeadlineTimer(QDeadlineTimer::Forever)));
    // Both end days are included, so giving the same day twice sums just that day.
    EXPECT_EQ(CareLog::sum(CareLog::load(), CareLog::Counter::assistantQuestions, "2026-05-04", "2026-05-04"), 1000);
}

TEST(CareLogTest, AMalformedLogReadsEmptyAndIsKeptAsideBeforeTheNextBump)
{
    struct Case
    {
        const char *name;
        QVariant stored;
    };
    const Case cases[] = {
        {"a string", QStringLiteral("lots")},
        {"a count that is text", QVariantMap{{"2026-05-01", QVariantMap{{"screenshotsTidied", QStringLiteral("3")}}}}},
        {"a day that is a number", QVariantMap{{"2026-05-01", 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh store, or the key put aside by the case before would break the
        // check that there is none yet.
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(CareLog::key, c.stored);
        // One bad entry makes the whole log unreadable, as in the case where a single count is
        // text.
        EXPECT_TRUE(CareLog::load().isEmpty());
        // Reading alone must not write; the old value is put aside only by the bump below.
        EXPECT_TRUE(asideKeys().isEmpty());

        const QDateTime day = localNoon(QDate(2026, 5, 4));
        CareLog::bump(CareLog::Counter::screenshotsTidied, 2, day);
        EXPECT_EQ(CareLog::load(), (QVariantMap{{"2026-05-04", QVariantMap{{"screenshotsTidied", 2}}}}));
        const QStringList aside = asideKeys();
        ASSERT_EQ(aside.size(), 1);
        // The value is kept exactly as stored, so nothing of the old log is lost when the new one
        // replaces it.
        EXPECT_EQ(Defaults::shared().value(aside.first()), c.stored);
    }
}
