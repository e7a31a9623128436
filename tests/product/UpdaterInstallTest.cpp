/*
 * Takes an updater from a check to a ready update with callbacks that answer at once, then
 * installs it and examines the swapped bundle, the relaunch command and the timed exit. Launching,
 * terminating and exiting are replaced by records in the fixture, so the test process survives its
 * own relaunch. Those callbacks point into the fixture, so an updater must not outlive the test
 * that made it. Installing finishes later through the event loop, while the steps after it follow
 * the manual clock.
 */
#include "product/Updater.h"

#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/Defaults.h"
#include "foundation/PropertyList.h"
#include "platform/apps/CodeSignature.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Writes the least that a build number can be read from: an Info.plist and no executable. The path
// comes back so that a call can stand where a bundle path is wanted.
QString makeApp(const QString &path, const char *build)
{
    QDir().mkpath(path + QStringLiteral("/Contents"));
    QFile file(path + QStringLiteral("/Contents/Info.plist"));
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)")
               + "<key>CFBundleVersion</key><string>" + build + "</string></dict></plist>");
    return path;
}

UpdateManifest offered()
{
    return {QStringLiteral("2.4.1"),
            QStringLiteral("241"),
            QStringLiteral("/a.zip"),
            QString(64, u'b'),
            1000,
            std::nullopt,
            std::nullopt};
}

// From a ready update to the relaunch, with the relaunch's process calls recorded.
class UpdaterInstallTest : public ::testing::Test
{
protected:
    // The clock goes in before an updater is made, and the language is fixed because failure texts
    // are compared in English.
    void SetUp() override
    {
        Clock::install(&clock);
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    }

    // Manifest and package are both answered inside `check`, so the phase is already ready when it
    // returns and no event loop has to run.
    std::unique_ptr<Updater> readyUpdater(const QString &runningBundle)
    {
        Updater::Options options;
        options.manifestLoader = [](std::function<void(Updater::ManifestResult)> done) { done(offered()); };
        options.packagePreparer = [this](const UpdateManifest &, const QString &stage,
                                         std::function<void(Updater::PreparedResult)> done) {
            // The new bundle is put inside the stage and carries build 241, which tells it apart
            // from the running 240 after the swap.
            done(makeApp(stage + QStringLiteral("/unpacked/Pemmo.app"), "241"));
        };
        options.bundleValidator = [](const QString &, const UpdateManifest &) -> std::optional<UpdateError> {
            return std::nullopt;
        };
        options.downloadRoot = home.filePath(QStringLiteral("Updates"));
        options.runningBundle = runningBundle;
        options.bundleInfo = {{QStringLiteral("CFBundleVersion"), QStringLiteral("240")}};
        // Keeps program and arguments as one list and reports a successful start, though nothing
        // is run.
        options.startDetached = [this](const QString &program, const QStringList &arguments) {
            started << (QStringList{program} + arguments);
            return true;
        };
        options.terminate = [this] { ++terminations; };
        options.exitProcess = [this] { ++exits; };
        auto updater = std::make_unique<Updater>(std::move(options));
        updater->check(true);
        EXPECT_EQ(updater->phase(), Updater::Phase::ready);
        return updater;
    }

    TempHome home;
    ManualClock clock;
    QList<QStringList> started;
    int terminations = 0;
    int exits = 0;
};

} // namespace

TEST_F(UpdaterInstallTest, InstallReplacesTheBundleAndRelaunchesIntoIt)
{
    const QString current = makeApp(home.filePath(QStringLiteral("Applications/Pemmo.app")), "240");
    auto updater = readyUpdater(current);
    // Read before installing, because the old bundle is looked for in this folder afterwards.
    const QString stage = updater->preparedStage();
    updater->installOrPrepare();
    // Waiting for either outcome lets a failure end the wait at once, and the next assertion then
    // prints its text.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !started.isEmpty() || updater->phase() == Updater::Phase::failed; }, 120000));
    ASSERT_EQ(started.size(), 1) << updater->failureText().toStdString();
    EXPECT_EQ(PropertyList::readFile(current + QStringLiteral("/Contents/Info.plist")).toMap().value("CFBundleVersion"),
              QStringLiteral("241"));
    // The replaced bundle is moved into the stage, not deleted, and the receipt is gone once the
    // update is in place.
    EXPECT_TRUE(QFileInfo::exists(stage + QStringLiteral("/Pemmo-old.app")));
    EXPECT_FALSE(QFile::exists(updater->receiptPath()));
    // `kill -0` sends no signal and only tells whether the process exists, so the shell waits for
    // this program to end before starting the new one. The argument after the script becomes `$0`,
    // which keeps the bundle path out of the script text, and the quotes keep a path with spaces
    // whole.
    EXPECT_EQ(started[0], QStringList({QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                       QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 0.2; done; exec "
                                                      "\"$0/Contents/MacOS/vesk\"")
                                           .arg(::getpid()),
                                       current}));
    EXPECT_FALSE(updater->prompt());

    // Termination is asked for at 500 ms, not at 499.
    clock.advance(499);
    updater->relaunchTimer().check();
    EXPECT_EQ(terminations, 0);
    clock.advance(1);
    updater->relaunchTimer().check();
    EXPECT_EQ(terminations, 1);
    // The same timer then allows 4000 ms more before it forces the exit, 4500 ms after the
    // relaunch began.
    clock.advance(3999);
    updater->relaunchTimer().check();
    EXPECT_EQ(exits, 0);
    clock.advance(1);
    updater->relaunchTimer().check();
    EXPECT_EQ(exits, 1);
}

TEST_F(UpdaterInstallTest, NothingToReplaceOrAFailedMoveEndsInFailure)
{
    struct Case
    {
        const char *name;
        QString runningBundle;
        const char *textStart;
        bool busy = false;
    };
    // The first three rows are turned away with a reason the user can act on. In the last one the
    // folder exists but the bundle does not, so the move itself fails, and only the start of the
    // text is compared.
    const Case cases[] = {
        {"not run from a bundle", QString(), "Move Pemmo to Desktop or Applications first"},
        {"translocated", QStringLiteral("/private/var/folders/x/AppTranslocation/1/d/Pemmo.app"),
         "Move Pemmo to Desktop or Applications first"},
        {"other work running", makeApp(home.filePath(QStringLiteral("Busy/Pemmo.app")), "240"),
         "Wait for scanning or cleanup to finish before restarting", true},
        // In a folder we may write to, so no administrator is asked.
        {"bundle gone", home.makeDir(QStringLiteral("Gone")) + QStringLiteral("/Pemmo.app"), "Update failed: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto updater = readyUpdater(c.runningBundle);
        // Set after the update is ready, so the guard is met by the installation and not by the
        // check.
        updater->setBusyGuard([busy = c.busy] { return busy; });
        updater->installOrPrepare();
        ASSERT_TRUE(QTest::qWaitFor([&] { return updater->phase() == Updater::Phase::failed; }, 120000));
        EXPECT_TRUE(updater->failureText().startsWith(QString::fromUtf8(c.textStart)))
            << updater->failureText().toStdString();
        // The list is not cleared between rows, so a launch in an earlier row would show here too.
        EXPECT_TRUE(started.isEmpty());
        if (c.busy) {
            EXPECT_TRUE(QFileInfo::exists(updater->preparedApp())); // a guard keeps the prepared update
        }
    }
}
