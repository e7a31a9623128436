// Maintenance: the jobs' runs through fake tools and a scripted
// administrator shell, the outcome rule, the AI services' reachability
// against a loopback server, and the page's pictures.
#include "care/Maintenance.h"
#include "care/AIReachability.h"
#include "care/CareSettings.h"
#include "care/MaintenanceModel.h"
#include "foundation/CoreSettings.h"
#include "foundation/JournalNotes.h"
#include "foundation/SpeedCheck.h"
#include "support/Await.h"
#include "support/FakeAdminShell.h"
#include "support/FakeTools.h"
#include "support/LoopbackHttpServer.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs `id` and waits for its end.
void runJob(MaintenanceModel &model, const QString &id)
{
    // The spy is attached before run() so that an end signalled early is still counted. A failed
    // ASSERT here returns only from this helper, so the calling test carries on with its next
    // line.
    QSignalSpy done(&model, &MaintenanceModel::jobFinished);
    model.run(id);
    // The job counts as running as soon as run() returns, and its end comes later through the
    // event loop. A job that never started fails here at once instead of using up the 30 seconds.
    ASSERT_TRUE(model.isRunning(id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() > 0; }, 30'000));
}

// An unknown id gives an empty map, whose values then read as false or as empty strings.
QVariantMap jobRow(const MaintenanceModel &model, const QString &id)
{
    for (const QVariant &row : model.jobs()) {
        if (row.toMap().value(QStringLiteral("id")).toString() == id)
            return row.toMap();
    }
    return {};
}

} // namespace

TEST(Maintenance, OutcomeIsSuccessExactlyOnStatusZeroInTime)
{
    // The two flags that close each output tell whether the tool started and whether it ran past
    // its time, as the row names show. Status 0 passes only together with true, false.
    const struct
    {
        const char *name;
        ProcessOutput output;
        bool ok;
    } rows[] = {
        {"exit 0", {0, {}, {}, true, false}, true},
        {"exit 3", {3, {}, {}, true, false}, false},
        {"past its time", {-1, {}, {}, true, true}, false},
        {"did not start", {-1, {}, {}, false, false}, false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Maintenance::succeeded(row.output), row.ok) << row.name;
}

TEST(Maintenance, JobsRunTheirToolsAndNoteWhatTheyDid)
{
    TempHome home;
    FakeTools tools;
    // The fake desktop-database tool leaves its arguments in this file, which the end of the test
    // reads back.
    const QString argsFile = home.filePath(QStringLiteral("args"));
    tools.add(QStringLiteral("fc-cache"), "exit 3");
    // As the real tool: it stops when the user's folder has no package folder.
    tools.add(QStringLiteral("update-mime-database"), "[ -d \"$1/packages\" ]");
    // printf repeats its format for each argument, so every argument gets a line of its own. A
    // folder split in two, or an extra option, would show as a second line and fail the comparison
    // below.
    tools.add(QStringLiteral("update-desktop-database"), "printf '%s\\n' \"$@\" > '" + argsFile.toUtf8() + "'");
    tools.add(QStringLiteral("resolvectl"), "exit 0");
    // Answers in place of the administrator's prompt: `accept` decides the reply and `lines` keeps
    // each command line asked for.
    FakeAdminShell::Scope admin;
    MaintenanceModel model;

    // Jobs the host has no command or no tool for are unavailable and do not run.
    EXPECT_FALSE(jobRow(model, QStringLiteral("spotlight")).value(QStringLiteral("available")).toBool());
    // Running an unavailable job must be a plain no-op. isRunning() is asked straight away because
    // a job that did start would be running by now, as runJob relies on.
    model.run(QStringLiteral("spotlight"));
    EXPECT_FALSE(model.isRunning(QStringLiteral("spotlight")));

    // `notes` is the journal's total after the row, not the row's own share: 1, 2, 3, then still 3
    // because a declined request did nothing worth noting, then 4. A failed run does get its note.
    // The fileTypes row expects "ok" although its fake stops without a packages folder, so that
    // folder has to exist by the time the tool is called.
    const struct
    {
        const char *id;
        bool accept;
        const char *outcome;
        int notes;
    } rows[] = {
        {"fontCache", true, "failed", 1},   {"fileTypes", true, "ok", 2}, {"openWithList", true, "ok", 3},
        {"flushDNS", false, "declined", 3}, {"flushDNS", true, "ok", 4},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.id);
        // Set before the run, since the job asks during it. Only the two flushDNS rows reach the
        // shell, so the value makes no difference to the others.
        admin->accept = row.accept;
        runJob(model, QString::fromLatin1(row.id));
        EXPECT_EQ(model.outcome(QString::fromLatin1(row.id)), QLatin1String(row.outcome));
        ASSERT_TRUE(awaitQuiet()); // the note is written on a worker
        EXPECT_EQ(Journal::load().size(), row.notes);
    }
    // The folder is one argument of its own, the user's.
    QFile args(argsFile);
    // The file exists only if the openWithList row really ran its tool.
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()).trimmed(), home.filePath(QStringLiteral(".local/share/applications")));
    // The administrator was asked with the tool and its fixed words only.
    ASSERT_EQ(admin->lines.size(), 2);
    // Only the end is compared because the folder in front of the tool depends on where the fakes
    // live. The quotes show that the path and its word are quoted separately.
    EXPECT_TRUE(admin->lines.last().endsWith(QStringLiteral("/resolvectl' 'flush-caches'")))
        << admin->lines.last().toStdString();
}

// A failed run's line is in the page's language; the tool's own words, in
// its language, follow it.
TEST(Maintenance, FailureLineInThePagesLanguage)
{
    TempHome home;
    FakeTools tools;
    // Words on the error stream together with a failing status: the message is expected to carry
    // them.
    tools.add(QStringLiteral("fc-cache"), "echo 'fc-cache: cannot write the cache' >&2; exit 1");
    // Fails without a word, so the message has only the exit code to show.
    tools.add(QStringLiteral("update-mime-database"), "exit 2");
    const struct
    {
        const char *lang;
        const char *id;
        const char *message;
    } rows[] = {
        {"en", "fontCache", "Didn't finish: fc-cache: cannot write the cache"},
        {"zh", "fontCache", "没有完成：fc-cache: cannot write the cache"},
        {"en", "fileTypes", "Failed (exit 2)"},
        {"zh", "fileTypes", "命令失败（退出码 2）"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.lang) + ' ' + row.id);
        // The language is set before the model is built and the job run, so the whole row happens
        // in one language.
        CoreSettings::language.set(QString::fromLatin1(row.lang));
        MaintenanceModel model;
        runJob(model, QString::fromLatin1(row.id));
        const QVariantMap job = jobRow(model, QString::fromLatin1(row.id));
        EXPECT_EQ(job.value(QStringLiteral("outcome")).toString(), QStringLiteral("failed"));
        EXPECT_EQ(job.value(QStringLiteral("message")).toString(), QString::fromUtf8(row.message));
    }
    // Waiting here lets the worker finish while the test's home and fake tools still exist.
    ASSERT_TRUE(awaitQuiet()); // the notes are written on a worker
}

TEST(AIReachability, AnyAnswerIsReachableAndNothingIsSentOffline)
{
    LoopbackHttpServer ok;
    LoopbackHttpServer failing;
    // A server error is still an answer: the service was reached, so this address has to count as
    // reachable.
    failing.setStatus(500);
    // The results come back in this order, one for each address, which is what the indexes below
    // rely on.
    const QStringList bases{ok.address(), failing.address(), LoopbackHttpServer::refusingAddress(),
                            QStringLiteral("http://example.com")};
    using State = AIReachability::Result::State;

    AIReachability reachability;
    QSignalSpy finished(&reachability, &AIReachability::finished);
    reachability.check(bases);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() > 0; }, 30'000));
    const QList<AIReachability::Result> results = reachability.results();
    // An ASSERT because the lines below index up to 3.
    ASSERT_EQ(results.size(), 4);
    EXPECT_EQ(results[0].state, State::reachable);
    EXPECT_TRUE(results[0].latencyMs.has_value());
    EXPECT_EQ(results[1].state, State::reachable);
    EXPECT_EQ(results[2].state, State::unreachable);
    EXPECT_EQ(results[3].state, State::skipped); // plain HTTP off this machine
    // One check costs each service one request, and HEAD asks for no body.
    EXPECT_EQ(ok.requests().size(), 1);
    EXPECT_EQ(ok.requests().first().method, "HEAD");

    CoreSettings::networkFeatures.set(false);
    // Clears the first check's signal, so that the count below belongs to the second check alone.
    finished.clear();
    reachability.check(bases);
    // No event loop runs between check() and this line, so the signal has to come from inside
    // check() itself.
    ASSERT_EQ(finished.count(), 1); // at once: nothing to wait for
    for (const AIReachability::Result &result : reachability.results())
        EXPECT_EQ(result.state, State::skipped);
    // Both servers still stand at the one request of the first check, which shows that the offline
    // check sent nothing.
    EXPECT_EQ(ok.requests().size(), 1);
    EXPECT_EQ(failing.requests().size(), 1);
}

// The speed test runs the installed test on a worker and shows its line;
// with network features off nothing runs.
TEST(MaintenanceModel, SpeedTestRunsTheInstalledTestAndShowsItsLine)
{
    // Atomic because the installed function counts on a worker while the test reads from its own
    // thread.
    std::atomic<int> runs{0};
    // The first row shows the rounding: 245.4 becomes 245, 8.25 becomes 8.3 and 21.4 becomes 21,
    // while the interface name stays out of the line. In the second row latency and responsiveness
    // are 0, which stands for not measured, so both parts are left out.
    const struct
    {
        const char *name;
        std::optional<SpeedCheck::Reading> reading;
        bool network;
        QString line; // "" when nothing ran
    } rows[] = {
        {"full report", SpeedCheck::Reading{245.4, 8.25, 21.4, 1210, QStringLiteral("eth0")}, true,
         QStringLiteral("Download 245 Mbps · Upload 8.3 Mbps · Latency 21 ms · Responsiveness 1210 RPM")},
        {"throughput only", SpeedCheck::Reading{12, 3, 0, 0, {}}, true,
         QStringLiteral("Download 12 Mbps · Upload 3.0 Mbps")},
        {"no result", std::nullopt, true,
         QStringLiteral("No result: the network-quality tool is missing or did not finish")},
        {"network off", SpeedCheck::Reading{1, 1, 0, 0, {}}, false, QString()},
    };
    CoreSettings::language.set(QStringLiteral("en"));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        runs = 0;
        // The reading is copied into the function, but the counter is shared by reference and so
        // is set back to 0 for each row.
        SpeedCheck::install([&runs, reading = row.reading] {
            ++runs;
            return reading;
        });
        CoreSettings::networkFeatures.set(row.network);
        MaintenanceModel model;
        model.runSpeedTest();
        // With the network off the call must have no effect at all, so this is checked at once,
        // without a wait.
        if (row.line.isEmpty()) {
            EXPECT_FALSE(model.speedTesting());
            EXPECT_EQ(runs.load(), 0);
            EXPECT_TRUE(model.speedResult().isEmpty());
            continue;
        }
        // The flag goes up inside the call, so waiting for it to drop cannot succeed before the
        // test has begun.
        EXPECT_TRUE(model.speedTesting());
        model.runSpeedTest(); // a second press while it runs starts nothing
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.speedTesting(); }, 30'000));
        // Still 1 after two presses: the second one was ignored.
        EXPECT_EQ(runs.load(), 1);
        EXPECT_EQ(model.speedResult(), row.line);
        EXPECT_EQ(model.speedFailed(), !row.reading.has_value());
    }
    // Takes out the function that refers to `runs` and leaves no test installed. The run below
    // must still come to an end, as a failed one.
    SpeedCheck::install({});
    CoreSettings::networkFeatures.set(true);
    MaintenanceModel none;
    none.runSpeedTest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !none.speedTesting(); }, 30'000));
    EXPECT_TRUE(none.speedFailed());
}

TEST(MaintenanceView, PicturesOnlineAndOffline)
{
    TempHome home;
    FakeTools tools;
    tools.add(QStringLiteral("fc-cache"), "exit 3");
    // As the real tool: it stops when the user's folder has no package folder.
    tools.add(QStringLiteral("update-mime-database"), "[ -d \"$1/packages\" ]");
    tools.add(QStringLiteral("update-desktop-database"), "exit 0");
    LoopbackHttpServer server;
    // One address that answers and one that refuses, so the picture shows both outcomes.
    CareSettings::aiServiceBases.set({server.address(), LoopbackHttpServer::refusingAddress()});
    const QString folder = SceneItems::screensDir(QStringLiteral("care"));
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        CoreSettings::language.set(QString::fromLatin1(lang));
        CoreSettings::networkFeatures.set(true);
        const QString prefix = QString::fromLatin1(lang) + QLatin1Char('-');
        MaintenanceModel model;
        ViewHarness harness;
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Care"), QStringLiteral("MaintenanceView"),
                                        {{QStringLiteral("model"), QVariant::fromValue(&model)}}, QSize(900, 900));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        runJob(model, QStringLiteral("fontCache"));
        runJob(model, QStringLiteral("fileTypes"));
        SceneItems::click(harness.window(), view, QStringLiteral("checkServices"));
        // `checking` is also false before a check begins, so the list must have filled as well, or
        // the wait could end too early.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.checking() && !model.services().isEmpty(); }, 30'000));
        SpeedCheck::install([] { return SpeedCheck::Reading{245.4, 8.25, 21.4, 1210, QStringLiteral("eth0")}; });
        SceneItems::click(harness.window(), view, QStringLiteral("runSpeedTest"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.speedTesting(); }, 30'000));
        // The installed function is shared by the whole process, so it is taken out once the
        // result is in.
        SpeedCheck::install({});
        SceneItems::savePicture(harness.window(), folder, prefix + QStringLiteral("maintenance"));

        CoreSettings::networkFeatures.set(false);
        // A fresh model, so no results from the online half appear in the offline picture.
        MaintenanceModel offline;
        harness.load(QStringLiteral("Vesk.Care"), QStringLiteral("MaintenanceView"),
                     {{QStringLiteral("model"), QVariant::fromValue(&offline)}}, QSize(900, 900));
        EXPECT_NE(SceneItems::named(harness.root(), QStringLiteral("networkOffNote")), nullptr);
        SceneItems::savePicture(harness.window(), folder, prefix + QStringLiteral("maintenance-network-off"));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
}
