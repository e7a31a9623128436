/*
 * Checks how the crash guard trims its log, counts unclean exits and finds system reports, and how
 * the watchdog reports a stalled main thread. The fixture keeps settings in memory and fixes the
 * clock, so log lines can be compared with their time stamps. Settings and log carry over from one
 * evaluate() to the next, so a row of calls within a test stands for a row of launches.
 */
#include "app/CrashGuard.h"
#include "app/HangWatchdog.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "support/TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <utime.h>

namespace {

// A file that cannot be opened reads as empty, so a missing log shows up as a failed text
// comparison.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CrashGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Clock::install(&clock);
    }
    // The clock is a member of the fixture, so it must be uninstalled before the fixture is
    // destroyed.
    void TearDown() override { Clock::install(nullptr); }

    TempHome home;
    ManualClock clock{QDateTime(QDate(2025, 3, 1), QTime(8, 15, 30), Qt::UTC)};
};

TEST_F(CrashGuardTest, LogTrimsOnlyAboveTheLimit)
{
    home.makeDir("Library/Logs/Dravelin");
    const QString path = CrashGuard::logPath();
    const QByteArray line = "[2025-03-01T08:15:30Z] x\n";
    // The limit itself, 256 KiB, and one byte more.
    for (qint64 size : {262144, 262145}) {
        QByteArray content(size, 'a');
        content[0] = 'S';             // start marker
        // With 262145 bytes, K lands at index 131073, which leaves exactly 131072 bytes from K to
        // the end.
        content[size - 131072] = 'K'; // first byte that survives a cut
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();

        CrashGuard::log("x");
        const QByteArray after = readAll(path);
        if (size == 262144) {
            EXPECT_EQ(after, content + line);
        } else {
            // The cut keeps 131072 old bytes and the new line of 25 bytes comes on top, 131097 in
            // all.
            EXPECT_EQ(after.size(), 131072 + line.size());
            EXPECT_EQ(after.left(1), "K");
            EXPECT_TRUE(after.endsWith(line));
        }
    }
}

TEST_F(CrashGuardTest, FirstEntryCreatesTheLog)
{
    home.makeDir("Library/Logs/Dravelin");
    CrashGuard::log("界面卡顿：主线程无响应 12 秒");
    EXPECT_EQ(QString::fromUtf8(readAll(CrashGuard::logPath())),
              "[2025-03-01T08:15:30Z] 界面卡顿：主线程无响应 12 秒\n");
}

TEST_F(CrashGuardTest, CountsUncleanExitsAndEntersSafeModeAtTwo)
{
    using Report = CrashGuard::Report;
    // An evaluate() with no markCleanExit() since the last one counts as an unclean exit. The last
    // field is true only for the launch that turns safe mode on, here at count 2.
    EXPECT_EQ(CrashGuard::evaluate(), (Report{false, 0, std::nullopt, false})); // first launch ever
    EXPECT_TRUE(QFileInfo(CrashGuard::logFolder()).isDir());
    EXPECT_EQ(CrashGuard::evaluate(), (Report{true, 1, std::nullopt, false})); // killed
    EXPECT_EQ(CrashGuard::evaluate(), (Report{true, 2, std::nullopt, true}));
    EXPECT_EQ(Defaults::shared().boolValue("safeMode"), true);
    EXPECT_EQ(CrashGuard::evaluate(), (Report{true, 3, std::nullopt, false})); // already on
    CrashGuard::markCleanExit();
    EXPECT_EQ(CrashGuard::evaluate(), (Report{false, 0, std::nullopt, false}));
    EXPECT_EQ(Defaults::shared().boolValue("safeMode"), true); // stays until the user turns it off

    // The two clean launches write nothing; the second unclean one writes two lines.
    EXPECT_EQ(QString::fromUtf8(readAll(CrashGuard::logPath())),
              "[2025-03-01T08:15:30Z] 上次运行异常退出（连续 1 次）\n"
              "[2025-03-01T08:15:30Z] 上次运行异常退出（连续 2 次）\n"
              "[2025-03-01T08:15:30Z] 已自动进入安全模式\n"
              "[2025-03-01T08:15:30Z] 上次运行异常退出（连续 3 次）\n");
}

TEST_F(CrashGuardTest, SystemReportNewerThanTheSessionCountsAsACrash)
{
    const QDateTime since = clock.now();
    // Sets the file time in whole seconds, which is all utime can hold, counted from the session
    // start.
    const auto touch = [&](const QString &relative, qint64 secondsAfter) {
        const QString path = home.makeFile(relative, 10);
        utimbuf times;
        times.actime = times.modtime = since.toSecsSinceEpoch() + secondsAfter;
        utime(path.toLocal8Bit().constData(), &times);
        return path;
    };
    touch("Library/Logs/DiagnosticReports/Vesk_same.ips", 0);   // equal: not newer
    touch("Library/Logs/DiagnosticReports/vesk_lower.ips", 50); // not our prefix
    touch("Library/Logs/DiagnosticReports/Other.ips", 60);
    touch("Library/Logs/DiagnosticReports/Dravelin_a.ips", 1);
    // Two files qualify, at 1 and 5 seconds. The later one wins and lies in a subfolder, so the
    // search must look there too. The files at 50 and 60 seconds would win if the name prefix were
    // not checked.
    const QString newest = touch("Library/Logs/DiagnosticReports/Retired/Quillor_b.ips", 5);
    EXPECT_EQ(CrashGuard::latestSystemReport(since), newest);
    // The newest report is exactly 5 seconds after the start, and an equal time is not newer.
    EXPECT_EQ(CrashGuard::latestSystemReport(since.addSecs(5)), std::nullopt);

    // After a clean quit, a report written since the session began still counts.
    Defaults::shared().setValue("sessionRunning", false);
    // With sessionRunning false the exit alone would count as clean; the report raises the count
    // from 1 to 2.
    Defaults::shared().setValue("sessionStart", since);
    Defaults::shared().setValue("consecutiveCrashes", 1);
    const CrashGuard::Report report = CrashGuard::evaluate();
    EXPECT_TRUE(report.crashedLastTime);
    EXPECT_EQ(report.consecutiveCrashes, 2);
    EXPECT_EQ(report.systemReport, newest);
    EXPECT_TRUE(QString::fromUtf8(readAll(CrashGuard::logPath()))
                    .contains("上次运行异常退出（连续 2 次），系统报告：Quillor_b.ips\n"));
}

TEST_F(CrashGuardTest, WatchdogReportsAStallOnceAndClearsBelowEightSeconds)
{
    QStringList logged;
    HangWatchdog watchdog([&](const QString &line) { logged << line; });
    struct Step
    {
        bool beat;
        qint64 advanceMs;
        bool reported;
    };
    // A report needs more than 10 s without a beat and clearing needs less than 8 s; between the
    // two the flag keeps its state, so one stall gives one entry.
    const Step steps[] = {
        {true, 10000, false}, // exactly 10 s: not reported
        {false, 1, true},     // 10.001 s: reported
        {false, 10000, true}, // still stalled: no second entry
        {true, 8000, true},   // exactly 8 s: the flag stays
        {true, 7999, false},  // under 8 s: cleared
        {true, 12500, true},  // a new stall is reported again
    };
    int step = 0;
    for (const Step &s : steps) {
        // The beat comes before the clock moves, so after a beat advanceMs is the age that check()
        // sees. Without one the times add up: 10000 + 1 ms in the second step.
        if (s.beat)
            watchdog.beat();
        clock.advance(s.advanceMs);
        watchdog.check();
        EXPECT_EQ(watchdog.hangReported(), s.reported) << "step " << step++;
    }
    // Seconds are rounded down: 10001 ms gives 10 and 12500 ms gives 12.
    EXPECT_EQ(logged, (QStringList{"界面卡顿：主线程无响应 10 秒", "界面卡顿：主线程无响应 12 秒"}));
}

TEST_F(CrashGuardTest, UncaughtExceptionKeepsTwentyFiveStackLines)
{
    home.makeDir("Library/Logs/Dravelin");
    QStringList stack;
    // Five frames more than are kept, so the log must end with frame 24, the 25th.
    for (int i = 0; i < 30; ++i)
        stack << QStringLiteral("frame %1").arg(i);
    CrashGuard::logUncaughtException("std::runtime_error", "", stack);
    const QString text = QString::fromUtf8(readAll(CrashGuard::logPath()));
    // The empty second argument still leaves its blank before the line break.
    EXPECT_TRUE(text.startsWith("[2025-03-01T08:15:30Z] 未捕获异常：std::runtime_error \nframe 0\n"));
    EXPECT_TRUE(text.endsWith("frame 24\n"));
}

} // namespace
