#include "app/Messages.h"
#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "monitor/SystemStatus.h"
#include "notch/NotchController.h"
#include "support/FakeSystemStatus.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {

class MessagesTest : public ::testing::Test
{
protected:
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    SystemStatus status{nullptr};
};

} // namespace

TEST_F(MessagesTest, CleanupFeedbackShowsOnceAndPeeksInTheNotch)
{
    Messages state(status);
    NotchController &notch = NotchController::shared();
    notch.start();
    ASSERT_TRUE(notch.hasPanel());

    Toast first;
    first.title = QStringLiteral("Cleaned 5 MB");
    state.presentCleanupFeedback(first);
    EXPECT_EQ(state.toast(), first);
    EXPECT_EQ(state.cleanupFeedback(), first);
    EXPECT_EQ(notch.state()->message(), first);
    EXPECT_TRUE(state.cleanupRefreshPending());

    Toast second;
    second.title = QStringLiteral("Cleaned 6 MB");
    state.presentCleanupFeedback(second);
    EXPECT_EQ(state.cleanupFeedback(), second);
    EXPECT_EQ(notch.state()->message(), second);

    // The root window's timer clears only the message it was started for.
    state.dismissToast(first.id.toString());
    EXPECT_EQ(state.toast(), second);
    state.dismissToast(second.id.toString());
    EXPECT_FALSE(state.toast().has_value());
    notch.stop();
    notch.state()->setMessage(std::nullopt);
}

// The feedback stays while the status figures are read again at about 0.25 s,
// 1 s and 3 s, and clears a second after the last read, on the shared clock.
TEST_F(MessagesTest, CleanupFeedbackClearsAfterItsRefreshesOnTheClock)
{
    ManualClock clock;
    Clock::install(&clock);
    Messages messages(status);
    Toast message;
    message.title = QStringLiteral("Cleaned 1 MB");
    messages.presentCleanupFeedback(message);

    ClockTimer &timer = messages.cleanupRefreshTimer();
    const qint64 steps[] = {250, 750, 2000};
    for (qint64 step : steps) {
        clock.advance(step - 1);
        timer.check();
        EXPECT_EQ(timer.remainingMs(), 1) << "step " << step;
        clock.advance(1);
        timer.check();
        EXPECT_TRUE(status.refreshPending()) << "a read follows step " << step;
    }
    clock.advance(999);
    timer.check();
    EXPECT_EQ(messages.cleanupFeedback(), message);
    clock.advance(1);
    timer.check();
    EXPECT_FALSE(messages.cleanupFeedback());
    EXPECT_FALSE(messages.cleanupRefreshPending());
    // The toast is the dismissal timer's to clear, not the refresh's.
    EXPECT_EQ(messages.toast(), message);
    Clock::install(nullptr);
}

// A file of the program that cannot be written is told once per folder, with
// the folder's place, in the language of the moment.
TEST_F(MessagesTest, AFileThatCannotBeWrittenIsToldOncePerFolder)
{
    Messages messages(status);
    const QString data = home.filePath(QStringLiteral(".local/share/Vesk"));
    messages.reportUnsavedFile(data + QStringLiteral("/CleanHistory.json"));
    ASSERT_TRUE(messages.toast().has_value());
    CoreSettings::language.set(QStringLiteral("en"));
    auto [title, detail] = messages.toast()->shownTexts();
    EXPECT_EQ(title, QStringLiteral("Couldn't save Pemmo's data"));
    EXPECT_TRUE(detail.startsWith(QStringLiteral("Files in ") + data + QStringLiteral(" can't be written")))
        << detail.toStdString();
    CoreSettings::language.set(QStringLiteral("zh"));
    std::tie(title, detail) = messages.toast()->shownTexts();
    EXPECT_EQ(title, QStringLiteral("没能保存Pemmo的数据"));
    EXPECT_TRUE(detail.startsWith(data + QStringLiteral(" 里的文件写不进去"))) << detail.toStdString();

    messages.setToast(std::nullopt);
    messages.reportUnsavedFile(data + QStringLiteral("/CleanHistory.json"));
    messages.reportUnsavedFile(data + QStringLiteral("/JournalNotes.json"));
    EXPECT_FALSE(messages.toast().has_value()) << "told again for the same folder";
    messages.reportUnsavedFile(home.filePath(QStringLiteral(".config/Vesk/defaults.json")));
    EXPECT_TRUE(messages.toast().has_value()) << "another folder is told";
}
