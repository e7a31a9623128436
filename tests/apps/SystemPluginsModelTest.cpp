#include "apps/SystemPluginsModel.h"
#include "apps/PluginFixture.h"
#include "foundation/AdminShell.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "platform/files/FileOps.h"
#include "support/Await.h"
#include "support/FakeAdminShell.h"
#include "support/FeedbackSpy.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QAbstractItemModel>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Kind = SystemPlugin::Kind;

SystemPlugin plugin(const QString &name, Kind kind, bool orphan, bool isUnsigned = false, bool inUse = false)
{
    SystemPlugin p;
    p.url = QStringLiteral("/Library/Fixture/") + name;
    p.name = name;
    p.kind = kind;
    p.orphan = orphan;
    p.isUnsigned = isUnsigned;
    p.inUse = inUse;
    return p;
}

QStringList names(const QList<SystemPlugin> &plugins)
{
    QStringList n;
    for (const SystemPlugin &p : plugins)
        n << p.name;
    return n;
}

// Loads `plugins` (already in scan order) into `model` and waits for the result.
void loadWith(SystemPluginsModel &model, const QList<SystemPlugin> &plugins)
{
    model.setScanner([plugins] { return plugins; });
    // The load shows that it runs, even when the scan ends before load()
    // returns (its result may then be applied at once).
    bool sawLoading = false;
    const QMetaObject::Connection watch = QObject::connect(&model, &SystemPluginsModel::loadingChanged,
                                                           [&] { sawLoading = sawLoading || model.loading(); });
    model.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loading(); }, 30000));
    QObject::disconnect(watch);
    EXPECT_TRUE(sawLoading);
}

QSet<QString> paths(std::initializer_list<const char *> names)
{
    QSet<QString> set;
    for (const char *n : names)
        set << QStringLiteral("/Library/Fixture/") + QLatin1String(n);
    return set;
}

} // namespace

TEST(SystemPluginsModelTest, LoadPreselectsOrphansAndDerivesTheLists)
{
    SystemPluginsModel model;
    EXPECT_FALSE(model.loaded());
    EXPECT_FALSE(model.showAll());
    // Scan order: orphans first, then kind, then name.
    loadWith(model, {plugin("Picker", Kind::colorPicker, true), plugin("Input", Kind::inputMethod, true, false, true),
                     plugin("Driver", Kind::kext, true), plugin("Synth", Kind::audio, false),
                     plugin("Loose", Kind::quickLook, false, true)});
    EXPECT_TRUE(model.loaded());
    EXPECT_FALSE(model.showAll());

    // Neither the kernel extension nor the running input method is pre-selected.
    EXPECT_EQ(model.selected(), paths({"Picker"}));
    EXPECT_EQ(names(model.visiblePlugins()), QStringList({"Picker", "Input", "Driver", "Loose"}));
    EXPECT_EQ(names(model.removablePlugins()), QStringList({"Picker", "Driver", "Loose"}));
    EXPECT_EQ(names(model.orphanPlugins()), QStringList({"Picker", "Input", "Driver"}));
    EXPECT_TRUE(model.hasUnflagged());

    // Sections follow the kinds' case order; inside, the scan's order.
    model.setShowAll(true);
    QStringList kinds;
    for (const QVariant &section : model.sectionRows())
        kinds << section.toMap().value("kind").toString();
    EXPECT_EQ(kinds, QStringList({"audio", "inputMethod", "quickLook", "colorPicker", "kext"}));
    model.setShowAll(false);

    // Ticking the running one does not make it a candidate; hidden ones neither.
    model.setSelected("/Library/Fixture/Input", true);
    model.setSelected("/Library/Fixture/Synth", true);
    EXPECT_EQ(model.selected().size(), 3);
    EXPECT_EQ(names(model.removalCandidates()), QStringList({"Picker"}));
    EXPECT_EQ(model.selectedRemovableCount(), 1);

    model.setAllSelected(true);
    EXPECT_EQ(model.selected(), paths({"Picker", "Driver", "Loose"}));
    model.setAllSelected(false);
    EXPECT_TRUE(model.selected().isEmpty());

    // A new load replaces the selection instead of merging into it.
    model.setSelected("/Library/Fixture/Loose", true);
    loadWith(model, {plugin("Picker", Kind::colorPicker, true), plugin("Loose", Kind::quickLook, false, true)});
    EXPECT_EQ(model.selected(), paths({"Picker"}));
}

TEST(SystemPluginsModelTest, NothingFlaggedTurnsShowAllOnForGood)
{
    SystemPluginsModel model;
    QSignalSpy shown(&model, &SystemPluginsModel::showAllChanged);
    loadWith(model, {plugin("Synth", Kind::audio, false, false, true), plugin("Convert", Kind::services, false)});
    EXPECT_TRUE(model.showAll());
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(names(model.visiblePlugins()), QStringList({"Synth", "Convert"}));
    EXPECT_FALSE(model.hasUnflagged() == false);
    EXPECT_TRUE(model.selected().isEmpty());

    // Selecting all with nothing removable but the running one selects Convert only.
    model.setAllSelected(true);
    EXPECT_EQ(model.selected(), paths({"Convert"}));

    // A later load with flagged plug-ins leaves showAll on.
    loadWith(model, {plugin("Picker", Kind::colorPicker, true)});
    EXPECT_TRUE(model.showAll());
    EXPECT_FALSE(model.hasUnflagged());

    // Nothing at all: still a finished load, with showAll on.
    loadWith(model, {});
    EXPECT_TRUE(model.loaded());
    EXPECT_TRUE(model.removablePlugins().isEmpty());
    model.setAllSelected(true);
    EXPECT_TRUE(model.selected().isEmpty());
}

// Two selected plug-ins, one installed for all users and refused for lack of
// permission: one administrator prompt covers the run, both end in the
// Trash, the selection drops them and the list is scanned again.
TEST(SystemPluginsModelTest, RemovalRetriesAsAdministratorWhenOneIsSystemWide)
{
    TempHome home;
    Defaults::useMemoryBackend();
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
    PluginFixture fx(home);
    FakeAdminShell::Scope shell;
    const QString systemWide = fx.system("QuickLook/Viewer.qlgenerator", {{"CFBundleIdentifier", "com.gone.viewer"}});
    const QString own = fx.user("ColorPickers/Picker.colorpicker", {{"CFBundleIdentifier", "com.gone.picker"}});
    const QString kept = fx.user("Spotlight/Kept.mdimporter", {{"CFBundleIdentifier", "com.gone.kept"}});
    platform::setFileFaultForTesting([systemWide](const QString &p) { return p == systemWide ? EACCES : 0; });

    SystemPluginsModel model;
    model.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.loaded() && !model.loading(); }, 30000));
    ASSERT_EQ(model.plugins().size(), 3);
    model.setSelected(kept, false);
    EXPECT_EQ(model.selectedRemovableCount(), 2);

    FeedbackSpy reported(&model, Feedback::Kind::cleanup);
    model.removeSelected();
    ASSERT_TRUE(reported.wait(20000));
    platform::setFileFaultForTesting(nullptr);
    const RemoveResult result = reported.first().first().value<RemoveResult>();
    EXPECT_TRUE(result.failed.isEmpty()) << result.failed.first().second.toStdString();
    EXPECT_EQ(QSet<QString>(result.removed.begin(), result.removed.end()), QSet<QString>({systemWide, own}));
    EXPECT_EQ(shell->lines.size(), 1);
    // The administrator acts from inside the plug-in's folder, on its name.
    EXPECT_TRUE(
        shell->lines.first().contains(QStringLiteral("cd -P -- ") + AdminShell::quote(QFileInfo(systemWide).path())));
    EXPECT_TRUE(
        shell->lines.first().contains(QStringLiteral("./") + AdminShell::quote(QFileInfo(systemWide).fileName())));
    EXPECT_FALSE(QFileInfo::exists(systemWide));
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(".Trash/Picker.colorpicker")));

    // The reload after the removal: only the one left alone, pre-selected again.
    // (It may have begun and ended already: wait for its result.)
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loading() && model.plugins().size() == 1; }, 30000));
    ASSERT_EQ(model.plugins().size(), 1);
    EXPECT_EQ(model.plugins().first().url, kept);
    EXPECT_EQ(model.selected(), QSet<QString>({kept}));

    // Nothing selected: nothing happens.
    model.setAllSelected(false);
    model.removeSelected();
    EXPECT_FALSE(model.loading());
    EXPECT_FALSE(reported.wait(200));
}

TEST(SystemPluginsModelTest, UserPluginsAloneNeverAskForAnAdministrator)
{
    TempHome home;
    Defaults::useMemoryBackend();
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
    PluginFixture fx(home);
    FakeAdminShell::Scope shell;
    const QString own = fx.user("ColorPickers/Picker.colorpicker", {{"CFBundleIdentifier", "com.gone.picker"}});
    platform::setFileFaultForTesting([own](const QString &p) { return p == own ? EACCES : 0; });

    SystemPluginsModel model;
    model.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.loaded() && !model.loading(); }, 30000));
    FeedbackSpy reported(&model, Feedback::Kind::cleanup);
    model.removeSelected();
    ASSERT_TRUE(reported.wait(20000));
    platform::setFileFaultForTesting(nullptr);
    const RemoveResult result = reported.first().first().value<RemoveResult>();
    EXPECT_TRUE(shell->lines.isEmpty());
    ASSERT_EQ(result.failed.size(), 1);
    EXPECT_EQ(result.failed.first().first, own);
    EXPECT_TRUE(QFileInfo::exists(own));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loading(); }, 30000));
}

// Deleted for good, a plug-in bundle is held to what the scan read: one
// written into since (an update of its owner) stays, with what was written.
TEST(SystemPluginsModelTest, APlugInWrittenIntoSinceTheScanIsNotDeletedForGood)
{
    TempHome home;
    Defaults::useMemoryBackend();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
    PluginFixture fx(home);
    const QString picker = fx.user("ColorPickers/Picker.colorpicker", {{"CFBundleIdentifier", "com.gone.picker"}});

    SystemPluginsModel model;
    ManualClock clock(QDateTime::currentDateTimeUtc().addSecs(-10)); // scanned a while ago
    Clock::install(&clock);
    model.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.loaded() && !model.loading(); }, 30000));
    Clock::install(nullptr);
    ASSERT_EQ(model.selected(), QSet<QString>{picker});
    const QString written = home.makeFile("Library/ColorPickers/Picker.colorpicker/Contents/MacOS/update", 10);

    FeedbackSpy reported(&model, Feedback::Kind::cleanup);
    model.removeSelected();
    ASSERT_TRUE(reported.wait(20000));
    const RemoveResult result = reported.first().first().value<RemoveResult>();
    EXPECT_TRUE(result.removed.isEmpty());
    ASSERT_EQ(result.skipped.size(), 1);
    EXPECT_EQ(result.skipped.first().first, picker);
    EXPECT_EQ(result.skipped.first().second, QStringLiteral("Folder contents changed after scanning — rescan first"));
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_TRUE(QFileInfo::exists(picker + QStringLiteral("/Contents/MacOS/payload")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loading(); }, 30000));
}

// The undo of a removal (the toast's, the journal's) puts the plug-in back,
// and the page lists it again without being asked to look.
TEST(SystemPluginsModelTest, APlugInPutBackByItsUndoIsListedAgain)
{
    TempHome home;
    Defaults::useMemoryBackend();
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
    CleanHistory::removeStored();
    CleanHistory::resetMemo();
    CleanHistory::attachTo(CleanRecords::shared());
    PluginFixture fx(home);
    const QString own = fx.user("ColorPickers/Picker.colorpicker", {{"CFBundleIdentifier", "com.gone.picker"}});
    SystemPluginsModel model;
    model.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.loaded() && !model.loading(); }, 30000));
    const auto has = [&] {
        return std::any_of(model.plugins().begin(), model.plugins().end(),
                           [&](const SystemPlugin &p) { return p.url == own; });
    };
    ASSERT_TRUE(has());
    FeedbackSpy reported(&model, Feedback::Kind::cleanup);
    model.removeSelected();
    ASSERT_TRUE(reported.wait(20000));
    const std::optional<QUuid> record = reported.first().first().value<RemoveResult>().recordID;
    ASSERT_TRUE(record);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loading() && !has(); }, 30000));

    awaitFinished(CleanHistory::undoClean(*record));
    EXPECT_TRUE(QFileInfo::exists(own));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.loading() && has(); }, 30000));
    CleanHistory::detachFrom(CleanRecords::shared());
    CleanHistory::removeStored();
    CleanHistory::resetMemo();
}
