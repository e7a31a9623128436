// The Finder-menu status as the registry tool reports it, and the switch.
#include "app/FinderMenu.h"
#include "app/Messages.h"
#include "foundation/Defaults.h"
#include "platform/desktop/Workspace.h"
#include "support/Await.h"
#include "support/FakeTools.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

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

TEST(FinderMenuTest, StatusFollowsTheRegistryLine)
{
    struct Case
    {
        const char *script;
        FinderMenu::Status status;
    };
    const QList<Case> cases = {
        {"echo '    + com.zemu.dravelin.FinderMenu(1.0)'", FinderMenu::Status::enabled},
        {"echo '-    com.zemu.dravelin.FinderMenu(1.0)'", FinderMenu::Status::disabled},
        {"echo '!    com.zemu.dravelin.FinderMenu(1.0)'", FinderMenu::Status::disabled},
        {"echo 'com.zemu.dravelin.FinderMenu(1.0)'", FinderMenu::Status::disabled},
        {"echo ''", FinderMenu::Status::missing},
        {nullptr, FinderMenu::Status::missing}, // the tool does not start
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script ? c.script : "no tool");
        FakeTools tools;
        if (c.script)
            tools.add(QStringLiteral("pluginkit"), c.script);
        EXPECT_EQ(awaitResult(FinderMenu::status()), c.status);
    }
}

TEST(FinderMenuTest, SwitchingOnThatDoesNotTakeShowsTheStatusAndOpensExtensions)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    FakeTools tools;
    const QString log = tools.path() + QStringLiteral("/calls");
    tools.add(QStringLiteral("pluginkit"),
              "echo \"$@\" >> '" + log.toUtf8() + "'\necho '- com.zemu.dravelin.FinderMenu(1.0)'");
    RecordingWorkspace workspace;
    platform::Workspace::install(&workspace);

    FinderMenuModel model;
    model.setSettleDelay(0);
    EXPECT_EQ(model.title(), QStringLiteral("Checking…"));
    model.setStatus(FinderMenu::Status::missing);
    QSignalSpy changed(&model, &FinderMenuModel::changed);
    model.toggle();
    EXPECT_TRUE(model.working());
    model.toggle(); // ignored while a switch runs
    while (model.working())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    platform::Workspace::install(nullptr);
    Defaults::shared().remove(QStringLiteral("language"));

    QFile calls(log);
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(calls.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("-a ") + FinderMenu::pluginPath());
    EXPECT_TRUE(lines[0].endsWith(QLatin1String("/Contents/PlugIns/VeskFinder.appex")));
    EXPECT_EQ(lines[1], QStringLiteral("-e use -i com.zemu.dravelin.FinderMenu"));
    EXPECT_EQ(lines[2], QStringLiteral("-m -i com.zemu.dravelin.FinderMenu"));
    EXPECT_EQ(model.statusName(), QStringLiteral("disabled"));
    EXPECT_EQ(model.title(), QStringLiteral("Finder menu is off"));
    EXPECT_EQ(workspace.opened,
              QStringList{QStringLiteral("x-apple.systempreferences:com.apple.ExtensionsPreferences")});
}

// Where there is neither the registry nor an extensions pane (this host),
// Turn On ends with a toast that says why, in the language of the moment.
TEST(FinderMenuTest, SwitchingOnWhereNothingCanTakeItSaysWhy)
{
    struct NoSettingsPanes : platform::Workspace
    {
        bool openURL(const QUrl &) const override { return false; }
    } workspace;
    platform::Workspace::install(&workspace);
    FakeTools tools; // no registry tool: the menu reads as missing
    const struct
    {
        const char *language;
        QString title;
    } cases[] = {{"en", QStringLiteral("The Finder menu can't be turned on here")},
                 {"zh", QStringLiteral("这台电脑上开不了右键菜单")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        Messages::shared().setToast(std::nullopt);
        FinderMenuModel model;
        model.setSettleDelay(0);
        model.setStatus(FinderMenu::Status::missing);
        model.toggle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.working(); }, 60000));
        EXPECT_EQ(model.statusName(), QStringLiteral("missing"));
        ASSERT_TRUE(Messages::shared().toast().has_value());
        EXPECT_EQ(Messages::shared().toast()->title, c.title);
    }
    Messages::shared().setToast(std::nullopt);
    platform::Workspace::install(nullptr);
    Defaults::shared().remove(QStringLiteral("language"));
}

} // namespace
