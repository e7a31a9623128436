// The program's commands as the application registers them (the test main
// fills the shared registry the same way): every shortcut action has its
// command, the region capture has its work, and the outside request "scan"
// and the quick search's Check-up both start the checkup.
#include "app/CommandPalette.h"
#include "app/HotkeysService.h"
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/UrlRouter.h"
#include "foundation/CommandRegistry.h"
#include "foundation/Defaults.h"
#include "overview/CheckupModel.h"
#include "support/Printers.h"
#include "support/TempHome.h"
#include "tools/QuickTool.h"
#include "tools/QuickToolsModel.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// Works on the registry shared by the whole test program. The language is removed after each test
// because it is written to the shared defaults, where the next test would inherit it.
class ProductCommandsTest : public ::testing::Test
{
protected:
    void TearDown() override { Defaults::shared().remove(QStringLiteral("language")); }
    static const CommandRegistry &registry() { return CommandRegistry::shared(); }
};

TEST_F(ProductCommandsTest, EveryShortcutActionRunsOneCommandOfItsTitle)
{
    EXPECT_TRUE(registry().refused().isEmpty()) << registry().refused().join(' ').toStdString();
    struct Row
    {
        HotkeyAction action;
        const char *command;
        const char *shortcut; // empty: none by default
    };
    // One row for each action, with the command bound to it and the default shortcut as it is
    // displayed.
    const Row rows[] = {
        {HotkeyAction::openVesk, "a.open", "⌥⌘T"},
        {HotkeyAction::palette, "a.palette", "⌥⌘K"},
        {HotkeyAction::clipboard, "a.clipboard", "⌃⌘V"},
        {HotkeyAction::quickClean, "a.clean", ""},
        {HotkeyAction::release, "a.busyApps", ""},
        {HotkeyAction::notch, "notch.toggle", ""},
        {HotkeyAction::cleanKeyboard, "a.cleanKeyboard", ""},
        {HotkeyAction::lockScreen, "a.lockScreen", ""},
        {HotkeyAction::captureRegion, "a.capture", ""},
    };
    // Ties the table to the enumeration: an action added without a row makes the sizes differ and
    // stops the test here.
    ASSERT_EQ(std::size(rows), size_t(HotkeyAction::count));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.action.rawValue().toStdString());
        int bound = 0;
        // Counts through the whole list because forHotkey gives back a single command and could
        // not reveal a second one bound to the same action. The optional is tested before it is
        // dereferenced, as many commands have no action.
        for (const Command &command : registry().commands())
            bound += command.hotkey && *command.hotkey == row.action;
        EXPECT_EQ(bound, 1);
        const Command *command = registry().forHotkey(row.action);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->id, QString::fromLatin1(row.command));
        const std::optional<KeyCombo> combo = command->defaultShortcut();
        // A command without a default shortcut yields a null string, which Qt counts as equal to
        // the empty one in the table.
        EXPECT_EQ(combo ? combo->display : QString(), QString::fromUtf8(row.shortcut));
        for (const char *lang : {"en", "zh"}) {
            // The same command is asked again after each switch, so a title fixed at registration
            // would fail wherever the two languages differ.
            Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
            EXPECT_EQ(command->title(), row.action.title()) << lang;
        }
    }
}

TEST_F(ProductCommandsTest, ShortcutServiceRunsTheBoundCommand)
{
    // A registry of its own, filled with commands that only note their id, so that performing an
    // action here does none of the program's real work.
    CommandRegistry commands;
    QStringList ran;
    const auto add = [&](const char *id, std::optional<HotkeyAction> hotkey) {
        // The id is captured as a pointer, which holds because the callers pass string literals;
        // the list is captured by reference and has to outlive the registry's use.
        commands.add({QString::fromLatin1(id), QString(), QString(), QString(), hotkey,
                      [&ran, id](const QVariant &) { ran << QString::fromLatin1(id); }});
    };
    add("a.open", HotkeyAction::openVesk);
    // Bound to no action, so its id must not turn up in any row.
    add("p.junk", std::nullopt);
    add("notch.toggle", HotkeyAction::notch);
    HotkeysService service(commands);
    const struct
    {
        HotkeyAction action;
        QStringList ran;
    } rows[] = {
        {HotkeyAction::notch, {"notch.toggle"}},
        {HotkeyAction::openVesk, {"a.open"}},
        // No command bound: nothing runs.
        {HotkeyAction::lockScreen, {}},
    };
    for (const auto &row : rows) {
        // Emptied for each row; otherwise the last one, which expects nothing, would still see
        // "a.open" from the row before.
        ran.clear();
        service.perform(row.action);
        EXPECT_EQ(ran, row.ran) << row.action.rawValue().toStdString();
    }
}

TEST_F(ProductCommandsTest, TheRegionCaptureHasItsWork)
{
    const Command *command = registry().find(QStringLiteral("a.capture"));
    ASSERT_NE(command, nullptr);
    // Tests only that a function is set. Calling it would start a real capture.
    EXPECT_TRUE(command->invoke);
}

TEST_F(ProductCommandsTest, EveryQuickToolAndTheLockRunTheirTool)
{
    for (QuickTool::Tool tool : QuickTool::allCases()) {
        // The id is built from the tool's raw value, so a tool added without a matching command
        // fails here under its own name.
        const Command *command = registry().find(QStringLiteral("t.") + QuickTool::rawValue(tool));
        ASSERT_NE(command, nullptr) << QuickTool::rawValue(tool).toStdString();
        EXPECT_TRUE(command->invoke) << QuickTool::rawValue(tool).toStdString();
    }
    for (const char *id : {"a.cleanKeyboard", "a.lockScreen"})
        EXPECT_TRUE(registry().find(QString::fromLatin1(id))->invoke) << id;

    // Emptying the Trash from the quick search only asks, on the quick tools page.
    TempHome home;
    home.makeFile(QStringLiteral(".Trash/old.zip"), 100);
    QuickToolsModel &tools = QuickToolsModel::shared();
    // Starts on another page, so that arriving on the quick tools page can only come from the
    // command.
    Navigation::shared().navigate(Page::junk);
    registry().run(QStringLiteral("t.emptyTrash"));
    EXPECT_TRUE(tools.confirmingTrash());
    EXPECT_EQ(Navigation::shared().visiblePage(), Page(Page::quickTools));
    // Had the command begun deleting on the thread pool, this lets the work finish and its queued
    // results arrive before the file is looked for.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral(".Trash/old.zip"))));
    // The model is shared, so the open question would otherwise stay for later tests.
    tools.cancelEmptyTrash();
}

// The checkup is started by the request, runs on the temporary home and ends.
TEST_F(ProductCommandsTest, ScanRequestAndPaletteCheckupStartTheCheckup)
{
    TempHome home;
    CheckupModel &checkup = CheckupModel::shared();
    // The signals counted below must belong to the runs started here, so no earlier checkup may
    // still be going.
    ASSERT_FALSE(checkup.running());
    UrlRouter router(CommandRegistry::shared());
    const std::function<void()> starts[] = {
        [&router] { router.route(QStringLiteral("vesk://scan")); },
        [] {
            // Goes through the palette's items as a user's choice would. If none has this id,
            // nothing runs and the page check below fails.
            for (const PaletteItem &item : CommandPalette::items()) {
                if (item.id == QLatin1String("a.scan"))
                    item.run();
            }
        },
    };
    for (const std::function<void()> &start : starts) {
        Navigation::shared().navigate(Page::junk);
        // Set up before the start so that the first change is not missed. Waiting for the second
        // change also leaves the model idle for the next way of starting.
        QSignalSpy running(&checkup, &CheckupModel::runningChanged);
        start();
        EXPECT_EQ(Navigation::shared().page(), Page(Page::dashboard));
        // Started, then ended.
        ASSERT_TRUE(QTest::qWaitFor([&] { return running.count() >= 2 && !checkup.running(); }, 120000));
    }
}

} // namespace
