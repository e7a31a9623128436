// A quit asked for while files are being moved or deleted waits for that
// work to end (so its clean record is written) and then goes through once;
// at other times, and after the longest wait, it goes through at once.
#include "app/QuitGate.h"
#include "app/AppBusy.h"
#include "foundation/Clock.h"
#include "foundation/DeleteQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace {

class QuitGateTest : public ::testing::Test
{
protected:
    void SetUp() override { Clock::install(&clock); }
    void TearDown() override { Clock::install(nullptr); }

    // The gate's next look, one poll interval later.
    void look(QuitGate &gate)
    {
        clock.advance(QuitGate::pollMs);
        gate.pollTimer().check();
    }

    ManualClock clock;
};

} // namespace

// QuitGate's filter is protected; the test reaches it as the application does.
class QuitGateProbe : public QuitGate
{
public:
    using QuitGate::QuitGate;
    bool filter(QEvent *event) { return eventFilter(QCoreApplication::instance(), event); }
};

TEST_F(QuitGateTest, QuitWaitsForTheFilesBeingChangedThenGoesThroughOnce)
{
    bool changing = false;
    int quits = 0;
    int announced = 0;
    QuitGateProbe gate(
        {.changingFiles = [&] { return changing; }, .quit = [&] { ++quits; }, .announce = [&] { ++announced; }});
    QEvent quit(QEvent::Quit);
    QEvent other(QEvent::Timer);

    // Nothing being changed: the quit goes through, nothing said.
    EXPECT_FALSE(gate.filter(&quit));
    EXPECT_EQ(announced, 0);

    changing = true;
    EXPECT_FALSE(gate.filter(&other));
    EXPECT_TRUE(gate.filter(&quit));
    EXPECT_TRUE(gate.holding());
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(gate.filter(&quit)); // asked again meanwhile: held, said once
    EXPECT_EQ(announced, 1);

    look(gate);
    look(gate);
    EXPECT_EQ(quits, 0); // still changing files

    changing = false;
    look(gate);
    EXPECT_EQ(quits, 0); // the result just back is recorded first
    look(gate);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(gate.holding());

    // The quit it asks for, and any later one, goes through.
    changing = true;
    EXPECT_FALSE(gate.filter(&quit));
    for (int i = 0; i < 10; ++i)
        look(gate);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(announced, 1);
}

TEST_F(QuitGateTest, WorkThatNeverEndsHoldsTheQuitNoLongerThanTheLongestWait)
{
    int quits = 0;
    QuitGateProbe gate({.changingFiles = [] { return true; }, .quit = [&] { ++quits; }, .announce = {}});
    QEvent quit(QEvent::Quit);
    ASSERT_TRUE(gate.filter(&quit));
    for (qint64 waited = 0; waited + QuitGate::pollMs < QuitGate::longestWaitMs; waited += QuitGate::pollMs)
        look(gate);
    EXPECT_EQ(quits, 0);
    look(gate);
    EXPECT_EQ(quits, 1);
}

// Work still going on late in the wait (a clean-up of many items on a slow
// disk) is asked to stop at its next item, at every look from then on, and
// the quit waits for it to hand back what it did, so its clean record is
// written: cut off at the longest wait instead, the items already moved would
// have no record and no undo.
TEST_F(QuitGateTest, WorkStillGoingLateIsAskedToStopAndRecordedBeforeTheQuit)
{
    bool changing = true;
    int stops = 0;
    int quits = 0;
    QuitGateProbe gate({.changingFiles = [&] { return changing; },
                        .quit = [&] { ++quits; },
                        .announce = {},
                        .stopChangingFiles = [&] { ++stops; }});
    QEvent quit(QEvent::Quit);
    ASSERT_TRUE(gate.filter(&quit));
    qint64 waited = 0;
    for (; waited + QuitGate::pollMs < QuitGate::stopWorkAfterMs; waited += QuitGate::pollMs)
        look(gate);
    EXPECT_EQ(stops, 0);
    look(gate);
    look(gate);
    waited += 2 * QuitGate::pollMs;
    EXPECT_EQ(stops, 2); // a run in parts: its next part is stopped as well

    changing = false; // the run stopped and handed back its result
    look(gate);
    look(gate);
    waited += 2 * QuitGate::pollMs;
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(quits, 1);
    EXPECT_LT(waited, qint64(QuitGate::longestWaitMs));
}

// A removal run of any feature counts, not only the junk clean-up: while the
// deletion engine holds its queue, a quit waits.
TEST_F(QuitGateTest, AnyRemovalRunCountsAsChangingFiles)
{
    ASSERT_FALSE(DeleteQueue::shared().isBusy());
    EXPECT_FALSE(AppBusy::changingFiles());
    const DeleteQueue::Turn turn = DeleteQueue::shared().acquire();
    ASSERT_TRUE(turn.granted.isFinished() && turn.granted.result());
    EXPECT_TRUE(AppBusy::changingFiles());
    DeleteQueue::shared().release();
    EXPECT_FALSE(AppBusy::changingFiles());
}
