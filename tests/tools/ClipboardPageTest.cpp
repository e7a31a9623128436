/*
 * Drives the clipboard settings page and checks what each change does to the ClipboardHistory it
 * was given. The fixture starts every test without stored clipboard settings and on a hand-moved
 * clock, so a history gains entries only when a test copies something and ticks it.
 */
#include "tools/ClipboardPage.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "support/FakePasteboard.h"
#include "support/TempHome.h"
#include "tools/ClipboardHistory.h"
#include "tools/FloatingPanelController.h"
#include "tools/ToolsSettings.h"

#include <gtest/gtest.h>

namespace {

class ClipboardPageTest : public ::testing::Test
{
protected:
    // Members are initialised before this body runs, so the history already exists when the clock
    // is installed and the settings are removed.
    ClipboardPageTest()
    {
        Clock::install(&clock);
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        for (const QString &key : Defaults::shared().keys()) {
            if (key.startsWith(QLatin1String("clipboard")))
                Defaults::shared().remove(key);
        }
    }
    // The body runs before the members are destroyed, so the global clock stops pointing at the
    // member in time.
    ~ClipboardPageTest() override { Clock::install(nullptr); }

    void copyTexts(ClipboardHistory &history, int count, const QString &stem)
    {
        for (int i = 0; i < count; ++i) {
            clock.advance(1000);
            pasteboard.copyText(stem + QString::number(i));
            history.tick();
        }
    }

    // Must stay above history, whose initialiser asks it for a path.
    TempHome home;
    ManualClock clock;
    FakePasteboard pasteboard;
    FakeScreenLockWatch lock;
    FakePasteTarget target;
    ClipboardHistory history{home.filePath(QStringLiteral("clip"))};
};

} // namespace

TEST_F(ClipboardPageTest, TheSwitchAndTheModeStartAndStopRecording)
{
    ClipboardPage page(history);
    EXPECT_FALSE(page.enabled());
    page.setEnabled(true);
    EXPECT_TRUE(ToolsSettings::clipboardEnabled.get());
    EXPECT_TRUE(history.isRecording());
    EXPECT_EQ(history.timerInterval(), 3.0);

    page.setRecordingMode(QStringLiteral("instant"));
    EXPECT_EQ(history.timerInterval(), 1.0);
    page.setRecordingMode(QStringLiteral("paused"));
    EXPECT_FALSE(history.isRecording());
    // Leaves the paused mode first: isRecording() is already false there, so the check after
    // setEnabled(false) would prove nothing.
    page.setRecordingMode(QStringLiteral("economical"));

    history.togglePanel();
    ASSERT_TRUE(history.panel().isVisible());
    page.setEnabled(false);
    EXPECT_FALSE(history.isRecording());
    EXPECT_FALSE(history.panel().isVisible());
}

TEST_F(ClipboardPageTest, LoweringALimitPrunesAtOnceAndClearingKeepsPins)
{
    ClipboardPage page(history);
    page.setEnabled(true);
    copyTexts(history, 60, QStringLiteral("entry "));
    history.togglePin(history.items().last());
    // All sixty are still there, so the later drop can only come from setLimit().
    ASSERT_EQ(history.count(), 60);

    page.setLimit(50);
    // A pinned entry does not count towards the limit: of 59 unpinned entries 50 stay, and the
    // pinned one makes 51.
    EXPECT_EQ(history.count(), 51);
    EXPECT_EQ(page.countText(), "51 items");

    // A second page over the same history must show the limit set through the first.
    ClipboardPage fresh(history);
    EXPECT_EQ(fresh.limit(), 50);
    fresh.clearHistory();
    ASSERT_EQ(history.count(), 1);
    EXPECT_TRUE(history.items().first().pinned);
}

TEST_F(ClipboardPageTest, TheModeNoteTellsTheRealIntervals)
{
    ClipboardPage page(history);
    EXPECT_EQ(page.modeNote(), "Instant mode checks every 1 second to catch rapid copies. Economical mode checks "
                               "every 3 seconds and may miss rapid copies. Recording pauses while locked.");
}
