/*
 * Replaces one small application folder with another and checks which copy ends up where. The last
 * argument of the install chooses the route: true moves the folders directly, false sends one
 * shell line through the administrator shell, which is faked here. On both routes the old copy
 * goes to the stage before the new one is moved in, so it can be put back. Copies are told apart
 * by the build number in their property lists.
 */
#include "product/UpdateInstall.h"

#include "foundation/Defaults.h"
#include "foundation/PropertyList.h"
#include "support/Await.h"
#include "support/FakeAdminShell.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// With a null `build` the property list is still well formed but lacks the version key.
QString makeApp(const QString &path, const char *build)
{
    QDir().mkpath(path + QStringLiteral("/Contents"));
    QFile file(path + QStringLiteral("/Contents/Info.plist"));
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)")
               + (build ? QByteArray("<key>CFBundleVersion</key><string>") + build + "</string>" : QByteArray())
               + "</dict></plist>");
    return path;
}

// A missing key reads as an empty string, which differs from the builds used here.
QString buildOf(const QString &app)
{
    return PropertyList::readFile(app + QStringLiteral("/Contents/Info.plist"))
        .toMap()
        .value(QStringLiteral("CFBundleVersion"))
        .toString();
}

class UpdateInstallTest : public ::testing::Test
{
protected:
    // The error texts compared below are English.
    void SetUp() override { Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en")); }
    TempHome home;
    FakeAdminShell::Scope admin;
};

} // namespace

TEST_F(UpdateInstallTest, WritableFolderKeepsTheOldCopyInTheStage)
{
    const QString current = makeApp(home.filePath(QStringLiteral("Applications/Pemmo.app")), "240");
    const QString stage = home.makeDir(QStringLiteral("Updates/STAGE"));
    const QString fresh = makeApp(stage + QStringLiteral("/unpacked/Pemmo.app"), "241");
    EXPECT_TRUE(UpdateInstall::parentWritable(current));
    EXPECT_EQ(awaitResult(UpdateInstall::install(current, fresh, stage, QStringLiteral("241"), true)), std::nullopt);
    EXPECT_EQ(buildOf(current), QStringLiteral("241"));
    EXPECT_EQ(buildOf(stage + QStringLiteral("/Pemmo-old.app")), QStringLiteral("240"));
    // A writable folder must not make the user confirm as administrator.
    EXPECT_TRUE(admin->lines.isEmpty());
}

TEST_F(UpdateInstallTest, FailedMoveInPutsTheOldCopyBack)
{
    const QString current = makeApp(home.filePath(QStringLiteral("Applications/Pemmo.app")), "240");
    const QString stage = home.makeDir(QStringLiteral("Updates/STAGE"));
    // The new copy's path does not exist, so moving the old one out succeeds and moving the new
    // one in fails. The old copy has to return from the stage to its place.
    const std::optional<UpdateError> error = awaitResult(
        UpdateInstall::install(current, stage + QStringLiteral("/gone/Pemmo.app"), stage, QStringLiteral("241"), true));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->text.startsWith(QStringLiteral("Update failed: "))) << error->text.toStdString();
    EXPECT_EQ(buildOf(current), QStringLiteral("240"));
    EXPECT_FALSE(QFileInfo::exists(stage + QStringLiteral("/Pemmo-old.app")));
}

TEST_F(UpdateInstallTest, AdministratorRouteRunsOneQuotedLineAndChecksTheResult)
{
    // An apostrophe closes the quoted text, is escaped, and opens it again: Bob's becomes
    // 'Bob'\''s'. The brackets tie the move back to the second move alone; without them it would
    // also run when the first had failed. A successful move back lets the line end with success,
    // so its exit status does not prove an installation.
    EXPECT_EQ(UpdateInstall::adminCommand(QStringLiteral("/Apps/Bob's/Pemmo.app"), QStringLiteral("/s/new.app"),
                                          QStringLiteral("/s/Pemmo-old.app")),
              QStringLiteral("mv '/Apps/Bob'\\''s/Pemmo.app' '/s/Pemmo-old.app' && (mv '/s/new.app' "
                             "'/Apps/Bob'\\''s/Pemmo.app' || mv '/s/Pemmo-old.app' '/Apps/Bob'\\''s/Pemmo.app')"));
    struct Case
    {
        const char *name;
        bool accept;
        const char *newBuild; // nullptr: the new bundle has no build number
        bool installed;
    };
    // The install is told to expect build 241. An accepted line is therefore not enough: a bundle
    // without a build, or with 239, is reported as a failure.
    const Case cases[] = {
        {"accepted", true, "241", true},
        {"cancelled", false, "241", false},
        {"new bundle without a build", true, nullptr, false},
        {"new bundle of another build", true, "239", false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        admin->accept = c.accept;
        admin->lines.clear();
        // `n` is raised here and used again for the stage, giving each case folders of its own.
        // The apostrophe in the path takes the quoting through a whole install.
        const QString current =
            makeApp(home.filePath(QStringLiteral("Shared/%1/Bob's Apps/Pemmo.app").arg(++n)), "240");
        const QString stage = home.makeDir(QStringLiteral("Updates/%1").arg(n));
        const QString fresh = makeApp(stage + QStringLiteral("/unpacked/Pemmo.app"), c.newBuild);
        // The folder is writable, so it is the false alone that selects the administrator route.
        const std::optional<UpdateError> error =
            awaitResult(UpdateInstall::install(current, fresh, stage, QStringLiteral("241"), false));
        ASSERT_EQ(admin->lines.size(), 1);
        EXPECT_EQ(admin->lines[0],
                  UpdateInstall::adminCommand(current, fresh, stage + QStringLiteral("/Pemmo-old.app")));
        EXPECT_EQ(!error.has_value(), c.installed);
        // A refusal and a wrong result are given the same text.
        if (error) {
            EXPECT_EQ(error->text, QStringLiteral("No permission to replace Pemmo"));
        }
        // A refused line must leave the old copy untouched.
        if (!c.accept) {
            EXPECT_EQ(buildOf(current), QStringLiteral("240"));
        }
    }
}
