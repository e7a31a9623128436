/*
 * Exercises the settings page's model and the sections that the modules add to it, without a
 * window. The fixture builds a page over an in-memory store, with recorders in place of the
 * services. A test changes a control through the page or writes the store directly, then compares
 * the stored key, the value shown and the list of service calls. The store, the installed
 * services, the notch controller and the application watcher are shared by the whole process, so
 * the fixture resets them around each test. Crash reports and clean-up runs finish later, so their
 * tests wait before they check.
 */
#include "app/SettingsModel.h"
#include "RecordingService.h"
#include "app/AppModules.h"
#include "app/CrashGuard.h"
#include "app/CrashReports.h"
#include "app/Messages.h"
#include "app/PermissionCenter.h"
#include "app/SafeModeServices.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "cleaning/AlertsSection.h"
#include "cleaning/AutoCleanService.h"
#include "cleaning/CleaningPrefsSection.h"
#include "cleaning/ScheduledCleanSettings.h"
#include "design/DesignSettingsSection.h"
#include "design/LangBridge.h"
#include "design/SettingsSections.h"
#include "foundation/Clock.h"
#include "foundation/Contributions.h"
#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"
#include "foundation/InstalledServices.h"
#include "foundation/Lang.h"
#include "foundation/Telemetry.h"
#include "mascot/MascotSettingsSection.h"
#include "monitor/MenuBarSettings.h"
#include "monitor/MenuBarSettingsSection.h"
#include "notch/NotchController.h"
#include "notch/NotchService.h"
#include "notch/NotchSettings.h"
#include "notch/NotchSettingsSection.h"
#include "overview/OnDeviceSection.h"
#include "platform/apps/LoginItem.h"
#include "platform/desktop/Workspace.h"
#include "security/AppWatcher.h"
#include "security/AppWatcherService.h"
#include "security/LeftoverAlertsSection.h"
#include "security/SecuritySettings.h"
#include "support/FeedbackSpy.h"
#include "support/TempHome.h"
#include "tools/ShortcutsSettingsSection.h"

#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Takes the place of the desktop for tests that open files: it starts no program, keeps each URL
// in the order asked for and reports success, so a caller goes on as if the file had been shown.
struct RecordingWorkspace : platform::Workspace
{
    // Mutable because openURL is const in the interface, yet has to add to this list.
    mutable QList<QUrl> opened;
    bool openURL(const QUrl &url) const override
    {
        opened << url;
        return true;
    }
};

// A fresh store, recording services (the notch and the application watcher
// wrap the real ones) installed behind their switches, a login item in the
// test home and a quiet telemetry. The page is made of the program's own
// modules' sections.
class SettingsModelTest : public ::testing::Test
{
protected:
    // The members, and with them the services and the permission centre, are built before this
    // body runs. The store is emptied first and the services are installed after it, so a switch
    // is looked up in the fresh store. The lidDepth and headGuard recorders are not installed
    // here; they are reached through the safe mode group only.
    SettingsModelTest()
    {
        Defaults::useMemoryBackend();
        InstalledServices::install({
            {&statusBar, {&MenuBarSettings::menuBarEnabled, false}},
            {&notch, {&NotchSettings::notchEnabled, true}},
            {&appWatcher, {&SecuritySettings::watchUninstalls, true}},
            {&windowSnap, ServiceGate::notInSafeMode()},
        });
    }
    ~SettingsModelTest() override
    {
        // The installed list points at members of this fixture, so it is emptied before they are
        // destroyed. The wait that follows keeps the login item alive until the pool has finished
        // with it. The notch controller and the watcher are process-wide and may have been started
        // by a test, so they are stopped here rather than left running for the next one.
        InstalledServices::clear();
        // The permission probe reads the login item on the pool.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !permissions.probing(); }, 30000));
        Telemetry::install(nullptr);
        platform::Workspace::install(nullptr);
        NotchController::shared().stop();
        AppWatcher::shared().stop();
        Defaults::useMemoryBackend();
    }

    // Builds a page from the present state of the store, so a test that cares about a value read
    // at creation has to store it before calling this. The folder chooser is replaced by one that
    // notes its start folder and answers at once with nextChoice. The answer therefore arrives
    // inside addWhitelistFolder(), and tests can check the list on the next line. The replacement
    // captures the fixture, so a page must not outlive it.
    std::unique_ptr<SettingsModel> makeModel()
    {
        auto model = std::make_unique<SettingsModel>(services, permissions, AppModules::contributions());
        model->section<CleaningPrefsSection>()->setFolderChooser(
            [this](const QString &start, std::function<void(std::optional<QString>)> done) {
                chooserStarts << start;
                done(nextChoice);
            });
        return model;
    }

    // Fills in the login item alone and leaves the other services as a default-made Services has
    // them. It is static because it runs while the fixture's members are still being initialised,
    // and it keeps only the address of the item, which must outlive the permission centre.
    static PermissionCenter::Services permissionServices(platform::LoginItem &item)
    {
        PermissionCenter::Services s;
        s.loginItem = &item;
        return s;
    }

    // Stays the first member: the login item below asks for the autostart folder while it is being
    // built, and that has to be the folder of the test home. Being first also makes it the last
    // member destroyed.
    TempHome home;
    // One list for all the recorders, so it shows the order of calls across services and not just
    // within one. Entries read as name, dot, call, for example "notch.stop". It is declared before
    // the recorders that are given it.
    QStringList log;
    NotchService realNotch;
    AppWatcherService realWatcher;
    RecordingService statusBar{"statusBar", log};
    // This recorder and the next one pass their calls on to a real service, so a test can check
    // both that the call was made and what it did to the notch panel or the watcher.
    RecordingService notch{"notch", log, &realNotch};
    RecordingService appWatcher{"appWatcher", log, &realWatcher};
    RecordingService windowSnap{"windowSnap", log};
    RecordingService lidDepth{"lidDepth", log};
    RecordingService headGuard{"headGuard", log};
    // The order of the arguments matters to the tests: safe mode is expected to stop, and later
    // start, the services in just this sequence.
    SafeModeServices services{notch, appWatcher, windowSnap, lidDepth, headGuard};
    platform::LoginItem loginItem{PermissionCenter::autostartFolder(), QStringLiteral("/opt/vesk/bin/vesk")};
    // Declared after the login item it points to, and so destroyed before it.
    PermissionCenter permissions{permissionServices(loginItem)};
    Telemetry telemetry{Telemetry::Settings{}};
    QStringList chooserStarts;
    // The answer of the next choosers. While it is empty the chooser counts as cancelled; a value
    // stays in force for every later call until it is changed or reset.
    std::optional<QString> nextChoice;
    Defaults &d = Defaults::shared();
};

} // namespace

// Each control of every module's section writes its key at once and
// switches its own service, and nothing else.
TEST_F(SettingsModelTest, EveryControlWritesItsKeyAndSwitchesItsService)
{
    // One change made through the page: the key it must write, the value that must then be stored,
    // the change itself, and the complete list of service calls it may cause. An empty list means
    // that no recorder may be called at all.
    struct Row
    {
        const char *key;
        QVariant value;
        std::function<void(SettingsModel &)> change;
        QStringList calls;
    };
    const Row rows[] = {
        {"textScale", 1.3, [](SettingsModel &m) { m.section<DesignSettingsSection>()->setTextScale(1.3); }, {}},
        {"simpleMode", true, [](SettingsModel &m) { m.section<DesignSettingsSection>()->setSimpleMode(true); }, {}},
        {"silentLoginLaunch", false, [](SettingsModel &m) { m.setSilentLogin(false); }, {}},
        {"deleteMode",
         "permanent",
         [](SettingsModel &m) { m.section<CleaningPrefsSection>()->setDeleteMode("permanent"); },
         {}},
        {"theme", "night", [](SettingsModel &m) { m.section<DesignSettingsSection>()->setTheme("night"); }, {}},
        {"reducedEffects",
         true,
         [](SettingsModel &m) { m.section<DesignSettingsSection>()->setReducedEffects(true); },
         {}},
        {"pemmoChatty", 0, [](SettingsModel &m) { m.section<MascotSettingsSection>()->setChatty(0); }, {}},
        {"pemmoWisdom", false, [](SettingsModel &m) { m.section<MascotSettingsSection>()->setWisdom(false); }, {}},
        {"pemmoLookByTime",
         false,
         [](SettingsModel &m) { m.section<MascotSettingsSection>()->setLookByTime(false); },
         {}},
        {"pemmoCompanion",
         false,
         [](SettingsModel &m) { m.section<MascotSettingsSection>()->setCompanion(false); },
         {}},
        {"menuBarEnabled",
         false,
         [](SettingsModel &m) { m.section<MenuBarSettingsSection>()->setOn(false); },
         {"statusBar.stop"}},
        {"menuBarEnabled",
         true,
         [](SettingsModel &m) { m.section<MenuBarSettingsSection>()->setOn(true); },
         {"statusBar.start"}},
        {"menuBarStyle", "text", [](SettingsModel &m) { m.section<MenuBarSettingsSection>()->setStyle("text"); }, {}},
        {"notchEnabled",
         false,
         [](SettingsModel &m) { m.section<NotchSettingsSection>()->setOn(false); },
         {"notch.stop"}},
        {"notchEnabled",
         true,
         [](SettingsModel &m) { m.section<NotchSettingsSection>()->setOn(true); },
         {"notch.start"}},
        {"windowSnapTrigger",
         "rightOption",
         [](SettingsModel &m) { m.section<ShortcutsSettingsSection>()->setSnapTrigger("rightOption"); },
         {}},
        {"diskAlertEnabled", false, [](SettingsModel &m) { m.section<AlertsSection>()->setDiskAlert(false); }, {}},
        {"watchUninstalls",
         false,
         [](SettingsModel &m) { m.section<LeftoverAlertsSection>()->setWatch(false); },
         {"appWatcher.stop"}},
        {"watchUninstalls",
         true,
         [](SettingsModel &m) { m.section<LeftoverAlertsSection>()->setWatch(true); },
         {"appWatcher.start"}},
        {"onDeviceModel", false, [](SettingsModel &m) { m.section<OnDeviceSection>()->setOnDevice(false); }, {}},
        {"networkFeatures", false, [](SettingsModel &m) { m.setNetworkOn(false); }, {}},
        {"anonymousStats", false, [](SettingsModel &m) { m.setStatsOn(false); }, {}},
        {"autoUpdateCheck", false, [](SettingsModel &m) { m.setAutoUpdate(false); }, {}},
        {"autoUpdateDownload", false, [](SettingsModel &m) { m.setAutoDownload(false); }, {}},
        {"safeMode",
         true,
         [](SettingsModel &m) { m.setSafeMode(true); },
         {"notch.stop", "appWatcher.stop", "windowSnap.stop", "lidDepth.stop", "headGuard.stop"}},
        {"scanIOConcurrency", 6, [](SettingsModel &m) { m.setScanIOConcurrency(6); }, {}},
        {"settingsTab", "advanced", [](SettingsModel &m) { m.setTab("advanced"); }, {}},
        {"language", "en", [](SettingsModel &m) { m.setLanguage("en"); }, {}},
    };
    // Installed once for all rows; the fixture's destructor takes it out again.
    Telemetry::install(&telemetry);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key);
        // Each row starts from an empty store, so rows do not build on one another: the row that
        // sets menuBarEnabled to true does not start from the false of the row before it. The
        // store is replaced before the page is made, because the page copies some values when it
        // is created, and the log is cleared after that, so that only calls caused by the change
        // are compared.
        Defaults::useMemoryBackend();
        auto model = makeModel();
        log.clear();
        row.change(*model);
        EXPECT_EQ(d.value(QString::fromLatin1(row.key)), row.value);
        EXPECT_EQ(log, row.calls);
    }
}

// Tells apart two kinds of value on the page. A bound value is looked up in the store and follows
// each write, while a snapshot is copied when the page is made. Values the page does not recognise
// are replaced in what it shows, never in what is stored.
TEST_F(SettingsModelTest, SnapshotsAreReadOnceBoundValuesFollowTheStore)
{
    d.setValue("settingsTab", QStringLiteral("bogus"));
    auto model = makeModel();
    EXPECT_TRUE(model->networkOn());
    // An unknown tab shows the general tab and is not written back.
    EXPECT_EQ(model->tab(), QStringLiteral("general"));
    EXPECT_EQ(d.value("settingsTab"), QStringLiteral("bogus"));
    // So does an unknown deletion mode: the choice that removals then take,
    // with the stored text left as it is.
    for (const char *stored : {"Permanent", ""}) {
        // The comparison is exact: "Permanent" with a capital letter is not the mode "permanent",
        // so the page falls back to "trash". Falling back to the milder mode matters, since the
        // other one deletes for good.
        d.setValue("deleteMode", QString::fromLatin1(stored));
        EXPECT_EQ(model->section<CleaningPrefsSection>()->deleteMode(), QStringLiteral("trash")) << stored;
        EXPECT_EQ(d.value("deleteMode"), QString::fromLatin1(stored));
    }
    // A stored value of another type is treated like an unknown text. The valid text written next
    // is picked up by the same page, which shows that the mode is bound and not a snapshot.
    d.setValue("deleteMode", 42);
    EXPECT_EQ(model->section<CleaningPrefsSection>()->deleteMode(), QStringLiteral("trash"));
    d.setValue("deleteMode", QStringLiteral("permanent"));
    EXPECT_EQ(model->section<CleaningPrefsSection>()->deleteMode(), QStringLiteral("permanent"));

    // Counts from here, so the earlier writes are left out. The two writes to settingsTab and
    // safeMode must give one signal each; the theme is written only after the count has been
    // checked.
    QSignalSpy bound(model.get(), &SettingsModel::boundChanged);
    d.setValue("settingsTab", QStringLiteral("pemmo"));
    EXPECT_EQ(model->tab(), QStringLiteral("pemmo"));
    d.setValue("safeMode", true);
    EXPECT_TRUE(model->safeMode());
    EXPECT_EQ(bound.count(), 2);
    // A bound value of a module's section follows as well.
    d.setValue("theme", QStringLiteral("night"));
    EXPECT_EQ(model->section<DesignSettingsSection>()->theme(), QStringLiteral("night"));

    // A snapshot keeps its value until the page is made again.
    d.setValue("diskAlertEnabled", false);
    EXPECT_TRUE(model->section<AlertsSection>()->diskAlert());
    // Same store, new page: the first page still shows the alert as on, while this one reads the
    // false that was stored in between.
    auto again = makeModel();
    EXPECT_FALSE(again->section<AlertsSection>()->diskAlert());
}

// Toggling a chosen metric removes it, and toggling one that is not chosen appends it at the end.
// The stored text is a comma-separated list in the order of choosing, not in a fixed order of the
// chips.
TEST_F(SettingsModelTest, MetricChipsKeepTheOrderOfChoosing)
{
    struct Row
    {
        const char *stored; // nullptr: unset
        QStringList toggles;
        const char *expected;
    };
    // From an unset key the list starts as cpu,gpu,memory. Toggling cpu twice first leaves
    // gpu,memory and then appends cpu, giving gpu,memory,cpu. Empty pieces are dropped when the
    // list is written back, names such as fan are kept, and switching off removes every copy:
    // cpu,gpu,cpu without cpu is gpu. Switching off the last metric stores an empty text, which is
    // not the same as an unset key.
    const Row rows[] = {
        {nullptr, {"memory", "memory"}, "cpu,gpu,memory"},
        {nullptr, {"cpu", "cpu"}, "gpu,memory,cpu"},
        {"cpu,,gpu", {"gpu"}, "cpu"},
        {nullptr, {"cpu", "gpu", "memory"}, ""},
        {"cpu,fan", {"battery"}, "cpu,fan,battery"},
        {"cpu,gpu,cpu", {"cpu"}, "gpu"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.toggles.join(' ').toStdString());
        // A fresh store for each row, as a row with nullptr relies on the key being unset.
        Defaults::useMemoryBackend();
        if (row.stored)
            d.setValue("menuBarMetrics", QString::fromLatin1(row.stored));
        auto model = makeModel();
        for (const QString &key : row.toggles)
            model->section<MenuBarSettingsSection>()->toggleMetric(key);
        EXPECT_EQ(d.value("menuBarMetrics"), QString::fromLatin1(row.expected));
    }
    // Reading alone skips the empty piece as well, before any toggle has rewritten the text.
    d.setValue("menuBarMetrics", QStringLiteral("cpu,,gpu"));
    EXPECT_EQ(makeModel()->section<MenuBarSettingsSection>()->selectedMetrics(), QStringList({"cpu", "gpu"}));
}

// The whitelist's chooser opens in a folder the home has: ~/Library on a
// Mac-layout home, the home itself on a Linux one, which has no Library.
TEST_F(SettingsModelTest, WhitelistChooserOpensInAFolderOfThisHome)
{
    auto page = makeModel();
    CleaningPrefsSection *model = page->section<CleaningPrefsSection>();
    model->addWhitelistFolder();
    ASSERT_EQ(chooserStarts.size(), 1);
    EXPECT_EQ(chooserStarts.at(0), home.path() + "/Library");
    EXPECT_TRUE(QFileInfo(chooserStarts.at(0)).isDir());
    {
        // A second home, made while the page is already open. The start folder has to be worked
        // out at each call: had the page kept the first answer, the chooser would open in the
        // Library folder of the other home.
        TempHome linuxHome{TempHome::LinuxLayout{}};
        model->addWhitelistFolder();
        ASSERT_EQ(chooserStarts.size(), 2);
        EXPECT_EQ(chooserStarts.at(1).toStdString(), linuxHome.path().toStdString());
        EXPECT_TRUE(QFileInfo(chooserStarts.at(1)).isDir());
    }
    EXPECT_TRUE(CoreSettings::whitelist.get().isEmpty()); // both choosers were cancelled
}

// Follows the whitelist through adding, cancelling and removing. Adding keeps entries unique, and
// removing takes out all equal entries, so a list that already holds duplicates is put right by
// one removal.
TEST_F(SettingsModelTest, WhitelistAddsOnceAndRemovesEveryCopy)
{
    auto page = makeModel();
    CleaningPrefsSection *model = page->section<CleaningPrefsSection>();
    const QString folder = home.makeDir("Projects/keep");
    // The same answer serves both calls below, so the second one offers a folder that is already
    // listed; the list must still hold one entry.
    nextChoice = folder;
    model->addWhitelistFolder();
    model->addWhitelistFolder();
    EXPECT_EQ(chooserStarts.first(), home.path() + "/Library");
    EXPECT_EQ(CoreSettings::whitelist.get(), QStringList({folder}));
    // A folder one component deeper is another entry.
    nextChoice = folder + "/inner";
    model->addWhitelistFolder();
    EXPECT_EQ(model->whitelist(), QStringList({folder, folder + "/inner"}));
    // A cancelled chooser changes nothing.
    nextChoice.reset();
    model->addWhitelistFolder();
    EXPECT_EQ(model->whitelist().size(), 2);
    // The home part of a path is shown as ~, so the folder in the test home becomes
    // ~/Projects/keep. A path outside the home is shown unchanged.
    EXPECT_EQ(model->displayPath(folder), QStringLiteral("~/Projects/keep"));
    EXPECT_EQ(model->displayPath("/opt/keep"), QStringLiteral("/opt/keep"));

    // An entry stored twice (by hand or an older version) goes entirely.
    d.setValue("whitelist", QStringList{"/a", "/b", "/a"});
    // A page made after the write, so that its list holds the doubled entry. From /a, /b, /a the
    // removal of /a must leave /b alone, both in the store and in the list the page shows.
    auto freshPage = makeModel();
    CleaningPrefsSection *fresh = freshPage->section<CleaningPrefsSection>();
    fresh->removeWhitelistPath("/a");
    EXPECT_EQ(CoreSettings::whitelist.get(), QStringList({"/b"}));
    EXPECT_EQ(fresh->whitelist(), QStringList({"/b"}));
}

// The switch shows what the system reports after the change and not what the user asked for.
// Success leaves a desktop entry in the autostart folder; failure has to leave the switch off.
TEST_F(SettingsModelTest, OpenAtLoginShowsTheStatusReadBack)
{
    // Stored up front so the end of the test has a known value to compare: a failed attempt to
    // open at login must not touch this key.
    d.setValue("silentLoginLaunch", false);
    auto model = makeModel();
    EXPECT_FALSE(model->launchAtLogin());
    model->setLaunchAtLogin(true);
    EXPECT_TRUE(model->launchAtLogin());
    EXPECT_TRUE(QFile::exists(PermissionCenter::autostartFolder() + "/vesk.desktop"));
    model->setLaunchAtLogin(false);
    EXPECT_FALSE(model->launchAtLogin());

    // An autostart folder that cannot be made (a file stands in its place,
    // which stops root too): the switch springs back off, and the silent
    // start keeps its value.
    QDir().rmdir(PermissionCenter::autostartFolder());
    // This path is the autostart folder itself, so it has to be free first. QDir::rmdir removes
    // only empty folders, which means the step above relies on switching off having taken the
    // desktop entry away.
    home.makeFile(".config/autostart", 3);
    QSignalSpy changed(model.get(), &SettingsModel::snapshotChanged);
    model->setLaunchAtLogin(true);
    EXPECT_FALSE(model->launchAtLogin());
    // The model's value is false before and after, but a switch on screen has already moved under
    // the click. Only a signal makes it read the value again and spring back, so at least one is
    // required; more do no harm.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(d.value("silentLoginLaunch"), false);
}

// Safe mode calls every service of the group in a fixed order, whatever the single switches say.
// It is then up to each real service to look at its own switch when it is started.
TEST_F(SettingsModelTest, SafeModeStopsThenStartsInOrderAndRespectsEachSwitch)
{
    d.setValue("notchEnabled", true);
    // Opens the real panel directly and not through the recorder, so the log stays empty while
    // safe mode still has something to close.
    NotchController::shared().start();
    ASSERT_TRUE(NotchController::shared().hasPanel());
    auto model = makeModel();
    model->setSafeMode(true);
    EXPECT_EQ(log,
              QStringList({"notch.stop", "appWatcher.stop", "windowSnap.stop", "lidDepth.stop", "headGuard.stop"}));
    EXPECT_FALSE(NotchController::shared().hasPanel());

    // Off again with the notch switched off and the watcher on: the notch
    // stays closed, the watcher starts.
    log.clear();
    d.setValue("notchEnabled", false);
    model->setSafeMode(false);
    // The log contains notch.start although the notch is switched off: the call is made, and the
    // real service behind the recorder declines to open the panel. A check of the log alone would
    // not show this.
    EXPECT_EQ(
        log, QStringList({"notch.start", "appWatcher.start", "windowSnap.start", "lidDepth.start", "headGuard.start"}));
    EXPECT_FALSE(NotchController::shared().hasPanel());
    EXPECT_TRUE(AppWatcher::shared().isRunning());
}

// Uses the real watcher behind its recorder to show that the section's switch and safe mode both
// have to allow it before it runs.
TEST_F(SettingsModelTest, LeftoverAlertsFollowTheirSwitchAndSafeMode)
{
    auto page = makeModel();
    LeftoverAlertsSection *model = page->section<LeftoverAlertsSection>();
    model->setWatch(true);
    EXPECT_TRUE(AppWatcher::shared().isRunning());
    // Stopping has to raise this number, not merely end the running state, so the value from the
    // running period is kept to compare with.
    const quint64 generation = AppWatcher::shared().generation();
    model->setWatch(false);
    EXPECT_FALSE(AppWatcher::shared().isRunning());
    EXPECT_GT(AppWatcher::shared().generation(), generation);
    // On while in safe mode: the key is stored, the watcher stays off.
    d.setValue("safeMode", true);
    model->setWatch(true);
    EXPECT_EQ(d.value("watchUninstalls"), true);
    EXPECT_FALSE(AppWatcher::shared().isRunning());
}

// Switching the statistics off must remove the stored queue altogether. An empty list, the two
// bytes [], is still a stored queue, so skipping the removal because there are no events would
// leave it behind.
TEST_F(SettingsModelTest, StatsOffEmptiesTheQueueEvenWhenEmpty)
{
    Telemetry::install(&telemetry);
    Telemetry::queueStore().save(QByteArray("[]"));
    auto model = makeModel();
    model->setStatsOn(false);
    EXPECT_FALSE(Telemetry::queueStore().bytes().has_value());
    EXPECT_TRUE(telemetry.queuedEvents().isEmpty());
    model->setStatsOn(true);
    EXPECT_EQ(d.value("anonymousStats"), true);
    // Switching on again stores the choice but does not create a queue; that waits until there is
    // something to put in it.
    EXPECT_FALSE(Telemetry::queueStore().bytes().has_value());
}

TEST_F(SettingsModelTest, LanguageSwitchReachesEveryText)
{
    auto model = makeModel();
    // The crash summary depends on reads that finish after the page is made. Without this wait the
    // texts below could be compared before the result is there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->readsDone(); }, 60000));
    QSignalSpy language(LangBridge::shared(), &LangBridge::languageChanged);
    model->setLanguage("en");
    EXPECT_TRUE(Lang::isEnglish());
    EXPECT_EQ(model->language(), QStringLiteral("en"));
    EXPECT_EQ(model->crashSummary(), QStringLiteral("No crash reports"));
    model->setLanguage("zh");
    EXPECT_FALSE(Lang::isEnglish());
    EXPECT_EQ(model->crashSummary(), QStringLiteral("没有崩溃记录"));
    EXPECT_EQ(language.count(), 2);
}

// Walks through the crash report button from nothing found, to the crash guard's log, to one and
// then two reports. A report takes precedence over the log, and among reports the latest
// modification time decides.
TEST_F(SettingsModelTest, CrashReportsCountOnlyOurOwnNewestFirst)
{
    // Declared before the pages so that it outlives them, as the installed workspace is only a
    // pointer to it. The fixture's destructor takes it out.
    RecordingWorkspace workspace;
    platform::Workspace::install(&workspace);
    d.setValue("language", QStringLiteral("en"));
    auto none = makeModel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return none->readsDone(); }, 60000));
    EXPECT_EQ(none->crashSummary(), QStringLiteral("No crash reports"));
    // No report and no stability log: nothing opens, and a toast says so.
    Messages::shared().setToast(std::nullopt);
    none->openLatestCrashReport();
    // Opening finishes later and reports through a future. The empty list below means something
    // only once that future is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return none->crashReportOpening().isFinished(); }, 60000));
    EXPECT_TRUE(workspace.opened.isEmpty());
    ASSERT_TRUE(Messages::shared().toast().has_value());
    EXPECT_EQ(Messages::shared().toast()->title, QStringLiteral("No crash reports"));
    Messages::shared().setToast(std::nullopt);
    // No report: Open shows the crash guard's own log.
    QDir().mkpath(CrashGuard::logFolder());
    // Hides the fixture's call log within this test. An empty file is enough here, since it only
    // has to exist to be opened.
    QFile log(CrashGuard::logPath());
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    none->openLatestCrashReport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return none->crashReportOpening().isFinished(); }, 60000));
    ASSERT_EQ(workspace.opened.size(), 1);
    EXPECT_EQ(workspace.opened.last().toLocalFile(), CrashGuard::logPath());

    // The file name decides whose report it is. This one begins with the program's name and
    // counts; "Other Vesk.ips" below only contains the name further on and must not be counted.
    const QString older = home.makeFile("Library/Logs/DiagnosticReports/Vesk 1.ips", 10);
    home.makeFile("Library/Logs/DiagnosticReports/Other Vesk.ips", 10);
    const QDateTime olderTime(QDate(2026, 3, 4), QTime(9, 30));
    QFile file(older);
    // Qt can set a file's time only while the file is open, and ReadWrite opens it without
    // emptying it. The time is fixed so that the summary's text can be compared word for word.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(olderTime, QFileDevice::FileModificationTime));
    file.close();
    auto one = makeModel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return one->readsDone(); }, 60000));
    EXPECT_EQ(one->crashSummary(), QStringLiteral("1 crash report, latest Mar 4, 2026 at 9:30 AM"));

    const QString newer = home.makeFile("Library/Logs/DiagnosticReports/Dravelin-2026.ips", 10);
    QFile newerFile(newer);
    ASSERT_TRUE(newerFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(newerFile.setFileTime(QDateTime(QDate(2026, 5, 6), QTime(18, 5)), QFileDevice::FileModificationTime));
    newerFile.close();
    auto two = makeModel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return two->readsDone(); }, 60000));
    // Three files lie in the folder but two count. The newer one is from 18:05, which the English
    // text writes as 6:05 PM.
    EXPECT_EQ(two->crashSummary(), QStringLiteral("2 crash reports, latest May 6, 2026 at 6:05 PM"));
    two->openLatestCrashReport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return two->crashReportOpening().isFinished(); }, 60000));
    // The crash guard's log still exists at this point, so this also shows that a report is
    // preferred to it.
    EXPECT_EQ(workspace.opened.last().toLocalFile(), newer);
}

// A host where nothing opens the log: Open says so, in both languages, and
// names where the log is.
TEST_F(SettingsModelTest, OpenOnAHostThatCannotShowTheLogSaysWhy)
{
    // A desktop on which every attempt to open something fails, which leads the page to its
    // explanation instead of a silent click.
    struct NoViewer : platform::Workspace
    {
        bool openURL(const QUrl &) const override { return false; }
    } workspace;
    platform::Workspace::install(&workspace);
    QDir().mkpath(CrashGuard::logFolder());
    QFile log(CrashGuard::logPath());
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    auto model = makeModel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->readsDone(); }, 60000));
    const struct
    {
        const char *language;
        QString title;
    } cases[] = {{"en", QStringLiteral("Can't open it on this computer")}, {"zh", QStringLiteral("这台电脑上打不开")}};
    for (const auto &c : cases) {
        d.setValue("language", QString::fromLatin1(c.language));
        // The toast of the previous language has to go first, or the wait below would end at once
        // on the old message.
        Messages::shared().setToast(std::nullopt);
        model->openLatestCrashReport();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Messages::shared().toast().has_value(); }, 60000)) << c.language;
        EXPECT_EQ(Messages::shared().toast()->title, c.title);
        // The path is part of the message because the user has to find the file without help from
        // the desktop.
        EXPECT_TRUE(Messages::shared().toast()->detail.contains(CrashGuard::logPath()));
    }
    Messages::shared().setToast(std::nullopt);
}

TEST_F(SettingsModelTest, FeaturesWithoutTheirServiceAreNotOffered)
{
    auto model = makeModel();
    // The status item is installed and built here; the mascot's rhythm, the
    // updater and the scheduled clean-up are not installed.
    EXPECT_TRUE(model->section<MenuBarSettingsSection>()->built());
    EXPECT_FALSE(model->section<MascotSettingsSection>()->built());
    EXPECT_FALSE(model->updaterBuilt());
    EXPECT_FALSE(model->section<ScheduledCleanSettings>()->built());
    EXPECT_FALSE(model->section<AlertsSection>()->built());
    // A status item that is still planned is not offered either.
    RecordingService plannedBar{"statusBar", log, nullptr, true};
    // Replaces the whole installed list, so from here on the planned status item is the only
    // service there is.
    InstalledServices::install({{&plannedBar, {&MenuBarSettings::menuBarEnabled, false}}});
    EXPECT_FALSE(makeModel()->section<MenuBarSettingsSection>()->built());
    d.setValue("scanIOConcurrency", 3);
    // The budgets on offer are 2, 4 and 6. A stored 3 is none of them and gives -1, so no segment
    // is selected; 6 is the third and gives index 2. The same page follows both writes.
    EXPECT_EQ(model->budgetIndex(), -1);
    d.setValue("scanIOConcurrency", 6);
    EXPECT_EQ(model->budgetIndex(), 2);
}

// Every tab and slot gets the sections the modules place there, in their
// order, each with its model; the page's sections go with the page.
TEST_F(SettingsModelTest, SectionsArePublishedInOrderAndWithdrawnWithThePage)
{
    SettingsSections &sections = *SettingsSections::shared();
    {
        auto model = makeModel();
        EXPECT_EQ(
            sections.views("general"),
            QStringList({"qrc:/Vesk/Design/qml/EaseOfUseSection.qml", "qrc:/Vesk/App/qml/SettingsBasics.qml",
                         "qrc:/Vesk/Cleaning/qml/CleaningPrefsGroup.qml", "qrc:/Vesk/App/qml/SettingsAbout.qml"}));
        EXPECT_EQ(sections.views("automation.alerts"), QStringList({"qrc:/Vesk/Security/qml/LeftoverAlertsRow.qml"}));
        for (const char *tab :
             {"general", "appearance", "pemmo", "menuBar", "shortcuts", "automation", "privacy", "advanced"})
            EXPECT_FALSE(sections.views(QString::fromLatin1(tab)).isEmpty()) << tab;
        // The application's own sections show the page's own state.
        const QVariantMap basics = sections.all().value("general").toList().at(1).toMap();
        EXPECT_EQ(basics.value("model").value<QObject *>(), model.get());
        // Another page made while this one lives (a test's) takes over; the
        // first page's end then leaves the second's sections alone.
        auto second = makeModel();
        model.reset();
        EXPECT_FALSE(sections.views("general").isEmpty());
    }
    // Leaving the block destroyed the second page, which had taken over the sections, so now they
    // are withdrawn.
    EXPECT_TRUE(sections.views("general").isEmpty());
}

// A run started on the page shows its result as the clean-up message: the
// section reports it, and the window presents it like any feature's report.
TEST_F(SettingsModelTest, RunNowShowsItsResultAsTheCleanupMessage)
{
    AutoCleanService autoCleanService;
    // Replaces the fixture's list with this single service, which is what makes the scheduled
    // clean-up and the alerts count as built.
    InstalledServices::install({{&autoCleanService, ServiceGate::notInSafeMode()}});
    d.setValue("language", QStringLiteral("en"));
    d.setValue("autoCleanCategories", QStringList{"logs"});
    auto model = makeModel();
    ScheduledCleanSettings &section = *model->section<ScheduledCleanSettings>();
    EXPECT_TRUE(section.built());
    EXPECT_TRUE(model->section<AlertsSection>()->built());

    // Connects the sections' reports to the messages. It has to happen before the run, or the
    // report would be sent with nobody to show it.
    ShellWiring::connectShared();
    FeedbackSpy reported(SettingsSections::shared(), Feedback::Kind::cleanup);
    Messages::shared().setToast(std::nullopt);
    section.runNow();
    // The run goes on after runNow() returns, so the section must show it as running straight
    // away, and the result can be checked only after the wait.
    EXPECT_TRUE(section.running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section.running(); }, 60000));
    ASSERT_EQ(reported.size(), 1);
    // Either form of message is accepted; what matters is that the one report reached the user.
    EXPECT_TRUE(Messages::shared().cleanupFeedback().has_value() || Messages::shared().toast().has_value());
    Messages::shared().setToast(std::nullopt);
}
