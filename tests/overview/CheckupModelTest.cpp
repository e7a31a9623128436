/*
 * Drives a checkup through its course without real scans: starting, ending part by part, being
 * cancelled and remembering its dates. The tests that run one hand the model fake modules whose
 * futures stay open until the test finishes them, so the test decides which part ends first and
 * can look at the model in between. Dates come from a manual clock and go to an in-memory settings
 * store, which lets them be compared exactly. The last test counts launch items from files in a
 * temporary home.
 */
#include "overview/CheckupModel.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/LaunchItem.h"
#include "support/Await.h"
#include "support/TempHome.h"

#include <QFile>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Modules whose futures the test ends by hand.
struct FakeModules
{
    std::shared_ptr<QPromise<void>> clean = std::make_shared<QPromise<void>>();
    std::shared_ptr<QPromise<void>> protection = std::make_shared<QPromise<void>>();
    std::shared_ptr<QPromise<QList<HeavyProcess>>> heavy = std::make_shared<QPromise<QList<HeavyProcess>>>();
    std::shared_ptr<QPromise<int>> count = std::make_shared<QPromise<int>>();
    int starts = 0;
    int cleanCancels = 0;

    // The entries must keep the order of CheckupModel::Modules: clean, protection, heavy
    // processes, login item count, then the call that cancels the clean scan. The lambdas hold
    // `this`, so the FakeModules object must outlive the model, as it does when declared before
    // it.
    CheckupModel::Modules modules()
    {
        return {
            [this] {
                // Only the clean module counts its starts; that is enough to tell whether a second
                // run began.
                ++starts;
                clean->start();
                return clean->future();
            },
            [this] {
                protection->start();
                return protection->future();
            },
            [this] {
                heavy->start();
                return heavy->future();
            },
            [this] {
                count->start();
                return count->future();
            },
            [this] { ++cleanCancels; },
        };
    }
    // Both futures belong to one part, so the model counts one finished part after this, not two.
    // Each result is added before finish, since a finished promise takes no more results.
    void endPerformance(const QList<HeavyProcess> &processes, int items)
    {
        heavy->addResult(processes);
        heavy->finish();
        count->addResult(items);
        count->finish();
    }
    // May follow a call that already ended some of the promises: QPromise ignores results and
    // further finishes once it has finished, so a count of 5 given earlier isn't replaced by the 0
    // here.
    void endAll()
    {
        clean->finish();
        protection->finish();
        endPerformance({}, 0);
    }
};

HeavyProcess process(const char *name, HeavyProcess::Kind kind)
{
    HeavyProcess p;
    p.name = QString::fromLatin1(name);
    p.cpu = 200;
    p.kind = kind;
    return p;
}

// The tests don't move the clock during a run, so `clock.now()` read afterwards equals the time
// the model stored.
class CheckupModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Clock::install(&clock);
    }
    void TearDown() override { Clock::install(nullptr); }
    ManualClock clock;
};

} // namespace

TEST_F(CheckupModelTest, CompletesWithAllThreeParts)
{
    FakeModules fake;
    CheckupModel model(fake.modules());
    QSignalSpy completed(&model, &CheckupModel::checkupCompleted);
    QFuture<void> run = model.run();
    EXPECT_TRUE(model.running());
    // A second run while one is going returns at once and starts nothing.
    EXPECT_TRUE(model.run().isFinished());
    EXPECT_EQ(fake.starts, 1);

    fake.endPerformance(
        {process("kernel_task", HeavyProcess::Kind::system), process("Renderer", HeavyProcess::Kind::app)}, 3);
    // The future is already finished here; processing events lets the model react to that before
    // its count is read.
    awaitFinished(fake.heavy->future());
    QCoreApplication::processEvents();
    EXPECT_EQ(model.finishedCount(), 1);
    fake.clean->finish();
    fake.protection->finish();
    awaitFinished(run);
    EXPECT_FALSE(model.running());
    EXPECT_EQ(completed.count(), 1);
    // Four futures make three parts, as heavy processes and login items are counted together.
    EXPECT_EQ(model.finished().size(), 3);
    EXPECT_TRUE(model.inProgress().isEmpty());
    ASSERT_EQ(model.heavy().size(), 1); // the system process is left out
    EXPECT_EQ(model.heavy().first().name, QStringLiteral("Renderer"));
    EXPECT_EQ(model.loginItemCount(), 3);
    EXPECT_EQ(model.lastRun(), clock.now());
    EXPECT_EQ(Defaults::shared().dateValue(QStringLiteral("lastCheckup")), clock.now());
    EXPECT_EQ(Defaults::shared().dateValue(QStringLiteral("lastPerformanceCheck")), clock.now());
}

TEST_F(CheckupModelTest, CancelledCheckupsKeepWhatTheyMustKeep)
{
    const QDateTime earlier = clock.now().addDays(-2);
    const struct
    {
        const char *name;
        bool performanceFirst;
        bool cleanFirst;
        int finished;
        bool heavyChecked;
        int cleanCancels; // the junk scan is stopped only while it is the checkup's
    } cases[] = {
        {"cancel before any part", false, false, 0, false, 1},
        {"cancel after the performance part", true, false, 1, true, 1},
        {"cancel after the junk scan ended", false, true, 1, false, 0},
    };
    for (const auto &c : cases) {
        // Each row needs settings of its own, since SetUp runs once for the whole test and not
        // once per row.
        Defaults::useMemoryBackend();
        // Two days back, so a cancelled run that stored the current time would be noticed.
        Defaults::shared().setValue(QStringLiteral("lastCheckup"), earlier);
        FakeModules fake;
        CheckupModel model(fake.modules());
        ASSERT_EQ(model.lastRun(), earlier) << c.name;
        QSignalSpy completed(&model, &CheckupModel::checkupCompleted);
        QFuture<void> run = model.run();
        if (c.performanceFirst) {
            fake.endPerformance({}, 5);
            awaitFinished(fake.count->future());
            QCoreApplication::processEvents();
        }
        if (c.cleanFirst) {
            fake.clean->finish();
            // Waits on the model's own count while the event loop runs, for at most 30 seconds.
            // The cancel below must find the scan already counted as ended, or it would stop it
            // and cleanCancels would be 1 instead of 0.
            ASSERT_TRUE(QTest::qWaitFor([&] { return model.finishedCount() == 1; }, 30000)) << c.name;
        }
        model.cancel();
        EXPECT_EQ(fake.cleanCancels, c.cleanCancels) << c.name;
        EXPECT_TRUE(model.running()) << c.name; // it ends once its parts returned
        // The open parts now end normally, yet what ends after the cancel doesn't count: the first
        // row stays at 0 finished parts although all four futures complete.
        fake.endAll();
        awaitFinished(run);
        EXPECT_FALSE(model.running()) << c.name;
        EXPECT_EQ(model.finishedCount(), c.finished) << c.name;
        EXPECT_EQ(model.heavyChecked(), c.heavyChecked) << c.name;
        EXPECT_EQ(model.cancelledAt(), clock.now()) << c.name;
        EXPECT_EQ(model.lastRun(), earlier) << c.name;
        EXPECT_EQ(Defaults::shared().dateValue(QStringLiteral("lastCheckup")), earlier) << c.name;
        EXPECT_EQ(completed.count(), 0) << c.name;
    }
}

TEST_F(CheckupModelTest, StoredDatesOfAnotherTypeReadAsAbsent)
{
    // The key is right but the value is a string, while the performance date isn't stored at all.
    // Both must read as no date.
    Defaults::shared().setValue(QStringLiteral("lastCheckup"), QStringLiteral("yesterday"));
    FakeModules fake;
    CheckupModel model(fake.modules());
    EXPECT_FALSE(model.lastRun().has_value());
    EXPECT_FALSE(model.lastPerformance().has_value());
    model.cancel(); // nothing runs: nothing happens
    EXPECT_FALSE(model.cancelledAt().has_value());
}

TEST_F(CheckupModelTest, CountsOnlyEnabledLaunchItemsThatAreNotApples)
{
    TempHome home;
    // Writes the little a launch item needs here: a label and, when asked, the Disabled key.
    const auto plist = [](const QString &path, const QByteArray &label, bool disabled) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Label</key><string>"
                   + label + "</string>" + (disabled ? "<key>Disabled</key><true/>" : "") + "</dict></plist>\n");
    };
    home.makeDir(QStringLiteral("Library/LaunchAgents"));
    QDir().mkpath(home.systemPath(QStringLiteral("/Library/LaunchDaemons")));
    plist(home.filePath(QStringLiteral("Library/LaunchAgents/com.apple.a.plist")), "com.apple.a", false);
    plist(home.systemPath(QStringLiteral("/Library/LaunchDaemons/com.apple.b.plist")), "com.apple.b", false);
    // Both files are enabled, one in the home and one in the system folder, so only their
    // com.apple names and labels can keep the count at 0.
    EXPECT_EQ(CheckupModel::countThirdPartyLoginItems(), 0);

    plist(home.filePath(QStringLiteral("Library/LaunchAgents/com.example.on.plist")), "com.example.on", false);
    plist(home.filePath(QStringLiteral("Library/LaunchAgents/com.example.off.plist")), "com.example.off", true);
    plist(home.filePath(QStringLiteral("Library/LaunchAgents/com.example.renamed.plist.disabled")),
          "com.example.renamed", false);
    // Of the three new files one counts. The second is switched off by its Disabled key, the third
    // by the .disabled ending of its file name, though its content doesn't say so. The full scan
    // still lists all 2 + 3 = 5, so the filtering belongs to the count.
    EXPECT_EQ(CheckupModel::countThirdPartyLoginItems(), 1);
    EXPECT_EQ(LaunchItem::scanAll().size(), 5);
}
