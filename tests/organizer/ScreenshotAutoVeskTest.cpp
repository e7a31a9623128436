// The screenshot filer: the switch, the half-hour wait on boot time, and one
// filing pass of the shared organizer in a temporary home.
#include "organizer/ScreenshotAutoVesk.h"
#include "foundation/BootClock.h"
#include "foundation/CareLog.h"
#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/Defaults.h"
#include "foundation/JournalNotes.h"
#include "organizer/FolderOrganizer.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString oldFile(TempHome &home, const QString &relative, const QDateTime &now)
{
    const QString path = home.makeFile(relative, 10);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    EXPECT_TRUE(file.setFileTime(now.addSecs(-3600), QFileDevice::FileModificationTime));
    return path;
}

template<typename T>
T result(const QFuture<T> &future, T none)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 60'000));
    return future.isFinished() && future.resultCount() > 0 ? future.result() : none;
}
int result(const QFuture<int> &future)
{
    return result(future, -1);
}
std::pair<int, QString> explained(FolderOrganizer &organizer)
{
    return result(ScreenshotAutoVesk::fileNowExplained(organizer), std::pair{-1, QStringLiteral("no answer")});
}

} // namespace

TEST(ScreenshotAutoVesk, SwitchWaitAndPasses)
{
    TempHome home;
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    ManualClock clock(QDateTime::currentDateTimeUtc());
    Clock::install(&clock);
    ManualBootClock boot;
    BootClock::install(&boot);
    const QDateTime now = clock.now();
    oldFile(home, QStringLiteral("Desktop/Screenshot 2026-01-01 at 09.00.00.png"), now);
    const QString notes = oldFile(home, QStringLiteral("Desktop/notes.txt"), now);
    FolderOrganizer &organizer = FolderOrganizer::shared();
    ASSERT_EQ(organizer.root(), home.filePath(QStringLiteral("Desktop")));

    // Off (absent) at launch: no loop; the switch starts and stops it.
    ScreenshotAutoVesk filer;
    filer.start();
    EXPECT_FALSE(filer.running());
    filer.setEnabled(true);
    EXPECT_TRUE(filer.running());
    EXPECT_EQ(Defaults::shared().boolValue(QStringLiteral("autoVeskScreenshots")), std::optional<bool>(true));

    // The first pass comes 30 minutes after the start, not before.
    QSignalSpy passes(&filer, &ScreenshotAutoVesk::passFinished);
    boot.advance(ScreenshotAutoVesk::kIntervalMs - 1000);
    filer.timer()->check();
    QTest::qWait(50);
    EXPECT_EQ(passes.count(), 0);
    boot.advance(1000);
    filer.timer()->check();
    ASSERT_TRUE(passes.wait(60'000));
    EXPECT_EQ(passes.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(QFileInfo::exists(
        home.filePath(QStringLiteral("Desktop/Pemmo收纳/Screenshots/Screenshot 2026-01-01 at 09.00.00.png"))));
    EXPECT_TRUE(QFileInfo::exists(notes));
    EXPECT_FALSE(organizer.busy());
    ASSERT_EQ(organizer.history().size(), 1);
    const QString day = CareLog::dayKey(now);
    EXPECT_EQ(CareLog::sum(CareLog::load(), CareLog::Counter::screenshotsTidied, day, day), 1);
    const QList<JournalEntry> entries = Journal::load();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first().title, "Auto-filed 1 screenshot");
    EXPECT_EQ(entries.first().page, std::optional<QString>(QStringLiteral("desktopVesk")));
    EXPECT_TRUE(filer.running()); // waiting for the next pass

    // A busy organizer: the pass is skipped at once; the explained pass
    // says so rather than reporting nothing to file.
    organizer.setBusy(true);
    EXPECT_EQ(result(ScreenshotAutoVesk::fileNow(organizer)), 0);
    EXPECT_EQ(explained(organizer), std::pair(0, QStringLiteral("Desktop Vesk is busy — try again in a moment")));
    organizer.setBusy(false);

    // Nothing due: 0, no reason, and nothing recorded.
    EXPECT_EQ(result(ScreenshotAutoVesk::fileNow(organizer)), 0);
    EXPECT_EQ(explained(organizer), std::pair(0, QString()));
    EXPECT_EQ(Journal::load().size(), entries.size());

    // 501 screenshots due: more than one run may move; none moves, and the
    // explained pass gives the organizer's reason.
    for (int i = 0; i < 501; ++i)
        oldFile(home, QStringLiteral("Desktop/Screenshot %1.png").arg(i), now);
    EXPECT_EQ(result(ScreenshotAutoVesk::fileNow(organizer)), 0);
    EXPECT_EQ(explained(organizer),
              std::pair(0, QStringLiteral("More than 500 candidates; narrow categories or select older files")));
    EXPECT_FALSE(organizer.busy());
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("Desktop/Screenshot 0.png"))));
    EXPECT_EQ(organizer.history().size(), 1);

    filer.setEnabled(false);
    EXPECT_FALSE(filer.running());
}
