/*
 * Steps the updater through its phases by holding each manifest request and preparation in a queue
 * until the test answers it. A check adds a request, `answer` settles the oldest one, and an
 * accepted manifest may then add a preparation. The queue lengths therefore show whether the
 * updater asked at all. Time comes from the manual clock, and settings persist between the rows of
 * a table, so a row sets or clears the ones it depends on. The last two tests need no updater and
 * check how the manifest address and the replaceable bundle are found.
 */
#include "product/Updater.h"

#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"
#include "platform/desktop/SystemSettings.h"
#include "product/UpdaterSettings.h"
#include "support/TempHome.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using Phase = Updater::Phase;

// The build can be chosen so that a test may offer 240, the running one, which is no update.
UpdateManifest offered(const QString &build = QStringLiteral("241"))
{
    return {
        QStringLiteral("2.4.1"), build, QStringLiteral("/a.zip"), QString(64, u'b'), 1000, std::nullopt, std::nullopt};
}

// An updater whose manifest requests and preparations wait until the test
// answers them.
class UpdaterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clock::install(&clock);
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    }

    // Nothing is answered here: after `check` the updater stays in the checking phase until
    // `answer` is called. The callbacks write into the fixture, so it must outlive the updater.
    std::unique_ptr<Updater> makeUpdater()
    {
        Updater::Options options;
        options.manifestLoader = [this](std::function<void(Updater::ManifestResult)> done) {
            pendingChecks.push_back(std::move(done));
        };
        options.packagePreparer = [this](const UpdateManifest &, const QString &stage,
                                         std::function<void(Updater::PreparedResult)> done) {
            stages << stage;
            pendingPreparations.push_back(std::move(done));
        };
        options.downloadRoot = home.filePath(QStringLiteral("Library/Caches/com.zemu.dravelin/Updates"));
        options.bundleInfo = {{QStringLiteral("CFBundleVersion"), QStringLiteral("240")},
                              {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.4.0")}};
        return std::make_unique<Updater>(std::move(options));
    }

    // Answers the oldest request. The callback is taken out of the queue before it runs, because
    // it may start another request and so change the vector. A failed assertion leaves only this
    // helper.
    void answer(Updater::ManifestResult result)
    {
        ASSERT_FALSE(pendingChecks.empty());
        auto done = std::move(pendingChecks.front());
        pendingChecks.erase(pendingChecks.begin());
        done(std::move(result));
    }

    // Prepares `manifest` to completion: its application lies in the stage.
    void prepareFully(Updater &updater, const UpdateManifest &manifest)
    {
        updater.check(true);
        answer(manifest);
        ASSERT_EQ(pendingPreparations.size(), 1u);
        // An empty folder is enough as the prepared application, since nothing in these tests
        // installs it.
        const QString app = home.makeDir(QStringLiteral("Prepared/Pemmo.app"));
        pendingPreparations.front()(app);
        // Emptied so that a later preparation can be told from this one.
        pendingPreparations.clear();
        ASSERT_EQ(updater.phase(), Phase::ready);
    }

    TempHome home;
    ManualClock clock;
    std::vector<std::function<void(Updater::ManifestResult)>> pendingChecks;
    std::vector<std::function<void(Updater::PreparedResult)>> pendingPreparations;
    QStringList stages;
};

} // namespace

TEST_F(UpdaterTest, SecondCheckLeavesTheFirstRunning)
{
    auto updater = makeUpdater();
    updater->check(false);
    // The second check is dropped, not queued: one request stays pending, although this time the
    // user asked.
    updater->check(true);
    EXPECT_EQ(updater->phase(), Phase::checking);
    EXPECT_EQ(pendingChecks.size(), 1u);
    // The offered build equals the running one, which counts as up to date. Such a check still
    // records its date, equal to `now` because the clock has not moved.
    answer(offered(QStringLiteral("240")));
    EXPECT_EQ(updater->phase(), Phase::upToDate);
    EXPECT_FALSE(updater->prompt());
    EXPECT_EQ(UpdaterSettings::updateLastChecked.get(), clock.now());
}

TEST_F(UpdaterTest, AutomaticChecksFollowTheSwitchesAndTheTwentyHourRule)
{
    // Both counts are of requests waiting at that moment, not totals: a request from the startup
    // wait is answered before the six-hourly timer is looked at.
    struct Case
    {
        const char *name;
        std::optional<qint64> lastCheckedHoursAgo;
        bool networkFeatures;
        bool autoCheck;
        int checksAfterStartupWait;
        int checksAfterTimer;
    };
    // After 19 hours the startup check is held back, but six hours later 25 have passed and the
    // timer asks. After 21 hours the startup check runs at once. With either switch off, neither
    // timer asks.
    const Case cases[] = {
        {"never checked", std::nullopt, true, true, 1, 1},
        {"19 hours ago", 19, true, true, 0, 1},
        {"21 hours ago", 21, true, true, 1, 1},
        {"network features off", std::nullopt, false, true, 0, 0},
        {"automatic checks off", std::nullopt, true, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Requests and the stored date outlive a row's updater, so both are cleared before the
        // next one.
        pendingChecks.clear();
        Defaults::shared().remove(UpdaterSettings::updateLastChecked.key());
        if (c.lastCheckedHoursAgo)
            UpdaterSettings::updateLastChecked.set(clock.now().addSecs(-*c.lastCheckedHoursAgo * 3600));
        CoreSettings::networkFeatures.set(c.networkFeatures);
        UpdaterSettings::autoUpdateCheck.set(c.autoCheck);
        auto updater = makeUpdater();
        updater->start();
        // Starting twice must not double anything: the counts below stay at one.
        updater->start();
        // The startup wait is 20,000 ms: nothing is asked one millisecond earlier.
        clock.advance(19'999);
        updater->startupTimer().check();
        EXPECT_TRUE(pendingChecks.empty());
        clock.advance(1);
        updater->startupTimer().check();
        EXPECT_EQ(int(pendingChecks.size()), c.checksAfterStartupWait);
        // A failed automatic check is silent and leaves the date alone, so
        // the six-hourly timer asks again.
        if (!pendingChecks.empty())
            answer(UpdateErrors::serverUnavailable());
        EXPECT_EQ(updater->phase(), Phase::idle);
        // Six hours are 21,600,000 ms. With the 20,000 already passed this stops at 21,599,999,
        // one millisecond short.
        clock.advance(21'600'000 - 20'000 - 1);
        updater->checkTimer().check();
        EXPECT_TRUE(pendingChecks.empty());
        // Goes 20,000 ms beyond the six hours, so the count holds whether the interval runs from
        // the start or from the end of the startup wait.
        clock.advance(1 + 20'000);
        updater->checkTimer().check();
        EXPECT_EQ(int(pendingChecks.size()), c.checksAfterTimer);
    }
}

TEST_F(UpdaterTest, UserCheckRunsWithNetworkFeaturesOff)
{
    // The switch that silences automatic checks in the table above does not hold back one the user
    // asks for.
    CoreSettings::networkFeatures.set(false);
    auto updater = makeUpdater();
    updater->check(true);
    EXPECT_EQ(pendingChecks.size(), 1u);
}

TEST_F(UpdaterTest, PromptAndPreparationFollowWhoAskedAndTheSkippedBuild)
{
    struct Case
    {
        bool userInitiated;
        bool autoDownload;
        bool skipped;
        bool prepares;
        bool prompts;
    };
    // A skipped build matters only to automatic checks: when the user asks, it is downloaded and
    // prompted like any other. An automatic check downloads without a prompt if downloads are on,
    // prompts if they are off, and does neither for a skipped build.
    const Case cases[] = {
        {true, true, true, true, true},     {true, true, false, true, true},   {true, false, false, false, true},
        {false, true, false, true, false},  {false, true, true, false, false}, {false, false, false, false, true},
        {false, false, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "user " << c.userInitiated << " download " << c.autoDownload << " skipped "
                                        << c.skipped);
        pendingPreparations.clear();
        UpdaterSettings::autoUpdateDownload.set(c.autoDownload);
        // Set or reset in each row, since the setting would otherwise carry over from the row
        // before.
        if (c.skipped)
            UpdaterSettings::updateSkippedBuild.set(QStringLiteral("241"));
        else
            UpdaterSettings::updateSkippedBuild.reset();
        auto updater = makeUpdater();
        updater->check(c.userInitiated);
        answer(offered());
        EXPECT_EQ(updater->phase(), c.prepares ? Phase::downloading : Phase::available);
        EXPECT_EQ(pendingPreparations.size(), c.prepares ? 1u : 0u);
        EXPECT_EQ(updater->prompt(), c.prompts);
        // Skipping silences a build but does not hide it: it still counts as available.
        EXPECT_TRUE(updater->availableUpdate());
    }
}

TEST_F(UpdaterTest, FailuresShowOnlyForTheUser)
{
    struct Case
    {
        bool userInitiated;
        Updater::ManifestResult result;
        Phase phase;
        QString text;
    };
    // Only the size differs from the usual offer, so the size alone makes this manifest fail.
    UpdateManifest implausible = offered();
    implausible.size = 0;
    const Case cases[] = {
        {true, UpdateErrors::serverUnavailable(), Phase::failed, QStringLiteral("Update server unavailable")},
        {true, implausible, Phase::failed, QStringLiteral("Invalid update size or checksum")},
        {true, UpdateError::decoding(), Phase::failed, QStringLiteral("Invalid update info")},
        {false, UpdateErrors::serverUnavailable(), Phase::idle, QString()},
        {false, implausible, Phase::idle, QString()},
    };
    // The same bad answers are given to both kinds of check. The user gets a failure with its
    // text, while an automatic check returns to idle. In neither case is the manifest kept or the
    // date of the check recorded, so a failure does not put off the next automatic check.
    for (const Case &c : cases) {
        auto updater = makeUpdater();
        updater->check(c.userInitiated);
        answer(c.result);
        EXPECT_EQ(updater->phase(), c.phase) << c.text.toStdString();
        EXPECT_EQ(updater->failureText(), c.text);
        EXPECT_FALSE(updater->latest().has_value());
        EXPECT_FALSE(updater->lastChecked().has_value());
    }
}

TEST_F(UpdaterTest, PreparedUpdateOutlivesAFailedCheck)
{
    auto updater = makeUpdater();
    prepareFully(*updater, offered());
    // The slash keeps a neighbouring folder whose name merely begins the same from passing.
    EXPECT_TRUE(stages.value(0).startsWith(updater->downloadRoot() + u'/'));
    struct stat info
    {};
    // The mask drops the file type and keeps the permission and special bits, so 0700 means that
    // the owner alone may enter the download folder.
    ASSERT_EQ(::stat(QFile::encodeName(updater->downloadRoot()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    // A failed automatic check leaves the phase idle, not ready, yet the prepared manifest is
    // still held.
    updater->check(false);
    answer(UpdateErrors::serverUnavailable());
    EXPECT_EQ(updater->phase(), Phase::idle);
    EXPECT_EQ(updater->preparedManifest(), offered());

    // Cleared first, so that a prompt seen below must come from the second check.
    updater->setPrompt(false);
    updater->check(true);
    EXPECT_EQ(updater->phase(), Phase::checking);
    // The same build is offered again, so the prepared copy is used: the phase goes straight to
    // ready and no new preparation is queued.
    answer(offered());
    EXPECT_EQ(updater->phase(), Phase::ready);
    EXPECT_TRUE(updater->prompt());
    EXPECT_TRUE(pendingPreparations.empty());
}

// A build this system cannot run is remembered but never offered: nothing
// could download it.
TEST_F(UpdaterTest, TooNewForThisSystemIsUpToDateAndNotOffered)
{
    UpdateManifest manifest = offered();
    // All else is as in `offered`, whose build 241 is newer than the running 240, so the required
    // system version alone turns the offer down.
    manifest.minimumSystemVersion = QStringLiteral("99.0");
    auto updater = makeUpdater();
    updater->check(true);
    answer(manifest);
    EXPECT_EQ(updater->phase(), Phase::upToDate);
    EXPECT_EQ(updater->latest(), manifest);
    EXPECT_FALSE(updater->availableUpdate());
}

TEST(UpdaterAddress, InfoPlistOverridesTheWebHost)
{
    EXPECT_EQ(Updater::manifestURL({{QStringLiteral("VeskUpdateURL"), QStringLiteral("https://u.test/m.json")}}),
              QStringLiteral("https://u.test/m.json"));
    // A value that cannot serve as an address, such as the number 3, is passed over for the
    // built-in one. Its host is not compared, only scheme and path.
    for (const QVariant &ignored : {QVariant(QString()), QVariant(3)}) {
        const QUrl url(Updater::manifestURL({{QStringLiteral("VeskUpdateURL"), ignored}}));
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
        EXPECT_EQ(url.path(), QStringLiteral("/downloads/latest.json"));
    }
}

// Only a program inside "<name>.app/Contents/MacOS" beside the bundle's
// Info.plist can be replaced by an update.
TEST(UpdatableBundle, OnlyThePackagedLayoutCounts)
{
    // The three rejected layouts each miss one condition: `Bare.app` has no Info.plist, `Vesk`
    // lacks the ending, and the last program lies in `bin` although its bundle is complete.
    TempHome home;
    home.makeFile(QStringLiteral("Apps/Vesk.app/Contents/Info.plist"));
    home.makeFile(QStringLiteral("Apps/Vesk.app/Contents/MacOS/vesk"));
    home.makeFile(QStringLiteral("Apps/Bare.app/Contents/MacOS/vesk"));
    home.makeFile(QStringLiteral("Apps/Vesk/Contents/Info.plist"));
    home.makeFile(QStringLiteral("Apps/Vesk/Contents/MacOS/vesk"));
    home.makeFile(QStringLiteral("Apps/Vesk.app/Contents/bin/vesk"));
    const struct
    {
        const char *program;
        bool updatable;
    } cases[] = {
        {"Apps/Vesk.app/Contents/MacOS/vesk", true},
        {"Apps/Bare.app/Contents/MacOS/vesk", false}, // no Info.plist
        {"Apps/Vesk/Contents/MacOS/vesk", false},     // not a bundle
        {"Apps/Vesk.app/Contents/bin/vesk", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program);
        // The answer is the bundle's own folder, not the program's path, and an empty string when
        // there is none to replace.
        EXPECT_EQ(platform::updatableBundle(home.filePath(QString::fromLatin1(c.program))),
                  c.updatable ? home.filePath(QStringLiteral("Apps/Vesk.app")) : QString());
    }
    // The test program lies in the build folder.
    EXPECT_EQ(platform::updatableBundle(), QString());
}
