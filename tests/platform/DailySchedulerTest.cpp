#include "platform/system/DailyScheduler.h"

#include <gtest/gtest.h>

using platform::DailyScheduler;

namespace {

struct Fixture
{
    QDateTime now{QDate(2026, 2, 1), QTime(8, 0), Qt::UTC};
    DailyScheduler scheduler{QStringLiteral("job"), 86400, 21600, [this] { return now; }};
    QList<DailyScheduler::Completion> pending;
    int runs = 0;

    void schedule()
    {
        scheduler.schedule([this](DailyScheduler::Completion done) {
            ++runs;
            pending.append(std::move(done));
        });
    }
    void advance(qint64 seconds)
    {
        now = now.addSecs(seconds);
        scheduler.check();
    }
};

} // namespace

TEST(DailySchedulerTest, RunsAfterSettlingThenDailyAndRetriesDeferredRuns)
{
    Fixture f;
    f.schedule();
    f.scheduler.check();
    EXPECT_EQ(f.runs, 0); // never at scheduling time
    f.advance(DailyScheduler::settlingSeconds);
    ASSERT_EQ(f.runs, 1);

    // A run in progress is not started again.
    f.advance(2 * 86400);
    EXPECT_EQ(f.runs, 1);

    // Deferred: tried again after the settling time.
    f.pending.takeFirst()(DailyScheduler::Result::deferred);
    f.advance(DailyScheduler::settlingSeconds - 1);
    EXPECT_EQ(f.runs, 1);
    f.advance(1);
    ASSERT_EQ(f.runs, 2);

    // Finished: due one interval after the run began; a second call of the
    // same completion changes nothing.
    const QDateTime began = f.now;
    DailyScheduler::Completion done = f.pending.takeFirst();
    f.advance(3600);
    done(DailyScheduler::Result::finished);
    done(DailyScheduler::Result::deferred);
    EXPECT_EQ(f.scheduler.nextRun(), began.addSecs(86400));
    f.advance(86400 - 3600 - 1);
    EXPECT_EQ(f.runs, 2);
    f.advance(1);
    EXPECT_EQ(f.runs, 3);
}

TEST(DailySchedulerTest, AnInvalidatedSchedulerRunsNoMore)
{
    Fixture f;
    f.schedule();
    f.scheduler.invalidate();
    EXPECT_FALSE(f.scheduler.isValid());
    EXPECT_FALSE(f.scheduler.shouldDefer());
    f.advance(10 * 86400);
    EXPECT_EQ(f.runs, 0);
}
