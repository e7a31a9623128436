// The file-manager menu's status as its entries show it, and the switch.
#include "app/FinderMenu.h"
#include "app/Messages.h"
#include "foundation/Defaults.h"
#include "platform/desktop/FileManagerMenuRegistry.h"
#include "platform/desktop/Workspace.h"
#include "support/Await.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Says yes to each request and keeps its address. The switch test uses it the other way round: an
// empty list shows that no settings pane was needed.
class RecordingWorkspace : public platform::Workspace
{
public:
    bool openURL(const QUrl &url) const override
    {
        opened << url.toString();
        return true;
    }
    mutable QStringList opened;
};

// A stand-in for the menu program beside the application.
QString fakeProgram(TempHome &home)
{
    // The same path that the status test registers beforehand, so creating the file is what makes
    // the program appear there.
    const QString program = home.makeFile(QStringLiteral("bin/vesk-finder"));
    // Made executable so that it can pass for a program.
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return program;
}

// The status rests on two things: without the program it is missing; with it, the menu is enabled
// only while its entries are in place, and disabled otherwise. The steps change one of these at a
// time and read again.
TEST(FinderMenuTest, StatusFollowsTheFileManagersEntries)
{
    TempHome home{TempHome::LinuxLayout{}};
    // One of the entries that switching on writes; it stands for the others in the checks below.
    const QString script = home.filePath(QStringLiteral(".local/share/nemo/actions/vesk-finder-20.nemo_action"));

    // Only the path is set here. The file isn't there yet, which gives the first status, missing.
    platform::FileManagerMenuRegistry::setProgramForTesting(home.filePath(QStringLiteral("bin/vesk-finder")));
    EXPECT_EQ(awaitResult(FinderMenu::status()), FinderMenu::Status::missing);
    awaitFinished(FinderMenu::setEnabled(true)); // nothing to start: nothing written
    EXPECT_FALSE(QFile::exists(script));

    fakeProgram(home);
    // The program is there now but no entry has been written.
    EXPECT_EQ(awaitResult(FinderMenu::status()), FinderMenu::Status::disabled);
    awaitFinished(FinderMenu::setEnabled(true));
    EXPECT_TRUE(QFile::exists(script));
    EXPECT_EQ(awaitResult(FinderMenu::status()), FinderMenu::Status::enabled);
    // One entry gone reads as off; switching on writes it again.
    QFile::remove(script);
    EXPECT_EQ(awaitResult(FinderMenu::status()), FinderMenu::Status::disabled);
    awaitFinished(FinderMenu::setEnabled(true));
    EXPECT_EQ(awaitResult(FinderMenu::status()), FinderMenu::Status::enabled);
    awaitFinished(FinderMenu::setEnabled(false));
    EXPECT_FALSE(QFile::exists(script));
    EXPECT_EQ(awaitResult(FinderMenu::status()), FinderMenu::Status::disabled);
}

TEST(FinderMenuTest, TheSwitchTurnsTheMenuOnAndOff)
{
    TempHome home{TempHome::LinuxLayout{}};
    // The titles compared below are the English ones.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    platform::FileManagerMenuRegistry::setProgramForTesting(fakeProgram(home));
    RecordingWorkspace workspace;
    platform::Workspace::install(&workspace);

    FinderMenuModel model;
    model.setSettleDelay(0);
    // No status has been read or set yet.
    EXPECT_EQ(model.title(), QStringLiteral("Checking…"));
    // Matches the fresh home, where the program exists without entries, so the first toggle means
    // turning on.
    model.setStatus(FinderMenu::Status::disabled);
    QSignalSpy changed(&model, &FinderMenuModel::changed);
    model.toggle();
    // toggle returns with the work still going on, so working must already be true here. That is
    // what lets the second call be ignored; if it counted, the menu could end up off again.
    EXPECT_TRUE(model.working());
    model.toggle(); // ignored while a switch runs
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.working(); }, 60000));
    EXPECT_EQ(model.statusName(), QStringLiteral("enabled"));
    EXPECT_EQ(model.title(), QStringLiteral("Finder menu is on"));
    // The entries could be written directly, so no settings pane was asked for.
    EXPECT_TRUE(workspace.opened.isEmpty());

    model.toggle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.working(); }, 60000));
    EXPECT_EQ(model.statusName(), QStringLiteral("disabled"));
    EXPECT_TRUE(workspace.opened.isEmpty());
    // Looks at the entry of another file manager, KDE's, to show that switching off clears more
    // than the Nemo one.
    EXPECT_FALSE(QDir(home.filePath(QStringLiteral(".local/share/kio/servicemenus")))
                     .exists(QStringLiteral("vesk-finder-1.desktop")));
    platform::Workspace::install(nullptr);
    Defaults::shared().remove(QStringLiteral("language"));
}

// Where there is neither the menu program nor an extensions pane (this host),
// Turn On ends with a toast that says why, in the language of the moment.
TEST(FinderMenuTest, SwitchingOnWhereNothingCanTakeItSaysWhy)
{
    // Refuses each address, as a host without settings panes would, so the model has no way left
    // to turn the menu on.
    struct NoSettingsPanes : platform::Workspace
    {
        bool openURL(const QUrl &) const override { return false; }
    } workspace;
    platform::Workspace::install(&workspace);
    TempHome home; // no menu program beside the application: the menu reads as missing
    const struct
    {
        const char *language;
        QString title;
    } cases[] = {{"en", QStringLiteral("The Finder menu can't be turned on here")},
                 {"zh", QStringLiteral("这台电脑上开不了右键菜单")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        // Emptied for each language, so a toast from the case before can't pass for this one.
        Messages::shared().setToast(std::nullopt);
        FinderMenuModel model;
        model.setSettleDelay(0);
        // Set by hand, so the toggle is a request to turn on from the missing state.
        model.setStatus(FinderMenu::Status::missing);
        model.toggle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.working(); }, 60000));
        // The failed attempt must leave the status as it was and not report the menu as on.
        EXPECT_EQ(model.statusName(), QStringLiteral("missing"));
        ASSERT_TRUE(Messages::shared().toast().has_value());
        EXPECT_EQ(Messages::shared().toast()->title, c.title);
    }
    // Toast, workspace and language are shared by the whole process, so all three are put back for
    // the tests that follow.
    Messages::shared().setToast(std::nullopt);
    platform::Workspace::install(nullptr);
    Defaults::shared().remove(QStringLiteral("language"));
}

} // namespace
