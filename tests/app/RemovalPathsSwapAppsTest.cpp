// The applications pages' removal paths under the swap-after-scan attack
// (support/SwapAttack): the uninstaller and the reset, whose review lists the
// items again when it asks for confirmation (the swap is made before that
// listing and after it), an installer's leftovers, and system plug-ins of the
// user and of all users. Each can go through the administrator.
#include "apps/FakePkgutil.h"
#include "apps/PackagesModel.h"
#include "apps/PluginFixture.h"
#include "apps/SystemPluginsModel.h"
#include "apps/UninstallerModel.h"
#include "foundation/Defaults.h"
#include "foundation/JournalNotes.h"
#include "support/Await.h"
#include "support/FakeRunningApps.h"
#include "support/FakeTools.h"
#include "support/FeedbackSpy.h"
#include "support/SwapAttack.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Mode = UninstallerModel::Mode;
using Phase = UninstallerModel::Phase;

// An application bundle under the fixture's /Applications.
void makeApp(TempHome &home, const QString &name, const QString &bundleID)
{
    // The bundle is written at systemPath of its path, which puts it inside the fixture. Creating
    // the deepest folder first also makes Contents, so both files below can be opened. A failed
    // ASSERT here leaves makeApp alone; the setup that called it carries on.
    const QString path = home.systemPath(QStringLiteral("/Applications/%1.app").arg(name));
    QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
    QFile plist(path + QStringLiteral("/Contents/Info.plist"));
    ASSERT_TRUE(plist.open(QIODevice::WriteOnly));
    // Both values go into one arg call, so %1 and %2 are filled in a single pass and a percent
    // sign in the identifier is not expanded again. CFBundleExecutable must stay equal to the file
    // name run used below.
    plist.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                               "<key>CFBundleIdentifier</key><string>%1</string>"
                               "<key>CFBundleName</key><string>%2</string>"
                               "<key>CFBundleExecutable</key><string>run</string>"
                               "</dict></plist>\n")
                    .arg(bundleID, name)
                    .toUtf8());
    QFile binary(path + QStringLiteral("/Contents/MacOS/run"));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    binary.write(QByteArray(4096, 'x'));
}

// Where the uninstaller's swap is made: before its review lists the items
// with their identities for the confirmation, or after.
enum class ReviewSwap { beforeListing, afterListing };

// Foo with its cache, reviewed in `mode`, confirmed and removed.
SwapRow uninstallerRow(const char *name, Mode mode, ReviewSwap when)
{
    // The paths have no leading slash because the cache lies in the home folder; rows for all
    // users start with a slash. The setup returns a shared pointer, since the fake tools would
    // otherwise be destroyed when the lambda ends.
    return {name,
            "Library/Caches/com.vendor.foo",
            "Library/Caches",
            allRoads(),
            [](TempHome &home) {
                // The cache folder, the bundle and the set given to setInstalledIDs all use
                // com.vendor.foo, so a change to one has to be made in the others.
                home.makeFile(QStringLiteral("Library/Caches/com.vendor.foo/blob"), 8192);
                makeApp(home, QStringLiteral("Foo"), QStringLiteral("com.vendor.foo"));
                auto tools = std::make_shared<FakeTools>();
                addRealStat(*tools);
                return tools;
            },
            [mode, when](TempHome &, SwapAttack &attack) -> std::optional<RemoveResult> {
                // Nothing runs but what the row says: another test program
                // may be running a real Foo of its own meanwhile.
                FakeRunningApps running;
                UninstallAppControl control;
                control.isRunning = [](const QString &) { return false; };
                // The future is already finished with true, so a request to quit has no real
                // application to wait for.
                control.quit = [](const QString &) { return QtFuture::makeReadyFuture(true); };
                UninstallerModel model(control);
                // The model gets a fixed identity of its own, different from com.vendor.foo, so
                // the bundle under removal is not taken for the running program.
                model.setOwnBundleIdentifier([] { return std::optional<QString>(QStringLiteral("com.vesk.app")); });
                model.setInstalledIDs([] { return QSet<QString>{QStringLiteral("com.vendor.foo")}; });
                FeedbackSpy cleanups(&model, Feedback::Kind::cleanup);
                // The path is given without the fixture's prefix, although makeApp wrote the
                // bundle at systemPath of it. The spy is already attached, so an early report is
                // not missed.
                model.openInUninstaller(QStringLiteral("/Applications/Foo.app"), mode);
                if (!QTest::qWaitFor([&] { return model.phase() == Phase::review; }, 30000)) {
                    // ASSERT macros return nothing and cannot be used in a lambda that returns a
                    // value, so a failure is added by hand and an empty result returned.
                    ADD_FAILURE() << "no review";
                    return std::nullopt;
                }
                // Selecting everything includes the cache whatever the model had preselected in
                // this mode.
                model.setAllSelected(true);
                // Swapped here, the items differ from what the scan found, but the listing made by
                // prepareReview already sees the replacement.
                if (when == ReviewSwap::beforeListing)
                    attack.afterScan();
                const std::optional<UninstallerModel::Review> review = awaitResult(model.prepareReview());
                if (!review) {
                    ADD_FAILURE() << "no confirmation request";
                    return std::nullopt;
                }
                // Swapped here, the replacement is newer than the listing, and execute is still
                // handed the review made before it.
                if (when == ReviewSwap::afterListing)
                    attack.afterScan();
                awaitFinished(model.execute(*review, false));
                // The finished future and the done phase are waited for separately, so the result
                // is read after both, in whichever order they come.
                if (!QTest::qWaitFor([&] { return model.phase() == Phase::done; }, 30000)) {
                    ADD_FAILURE() << "the removal did not end";
                    return std::nullopt;
                }
                return lastCleanup(cleanups);
            }};
}

QByteArray launchPlist(const char *label)
{
    // The label is inserted as it is, without XML escaping, so it must hold no markup characters.
    // For com.gone.helper the string element reads exactly that.
    return QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Label</key><string>") + label
           + "</string></dict></plist>";
}

// A plug-in page over the fixture with nothing installed that owns `plugin`.
struct Plugins
{
    FakeTools tools;
    FakeRunningApps running;
    PluginFixture fixture;
    explicit Plugins(TempHome &home)
        : fixture(home)
    {
        // A pkgutil that exits with 1 names no package, so no receipt claims the plug-in and it
        // counts as an orphan.
        tools.add(QStringLiteral("pkgutil"), "exit 1");
        addRealStat(tools);
    }
};

std::optional<RemoveResult> removeOrphanPlugins(SwapAttack &attack)
{
    SystemPluginsModel model;
    FeedbackSpy cleanups(&model, Feedback::Kind::cleanup);
    model.load();
    // Not loading is also true before a scan has begun, so loaded is checked with it. Nothing here
    // selects the plug-in: the model has to do that itself, and exactly one must be selected
    // because the setup creates one.
    if (!QTest::qWaitFor([&] { return model.loaded() && !model.loading(); }, 30000) || model.selected().size() != 1) {
        ADD_FAILURE() << "plug-ins selected: " << model.selected().size();
        return std::nullopt;
    }
    // The swap falls between the scan that selected the plug-in and its removal.
    attack.afterScan();
    model.removeSelected();
    // The report may come before removeSelected returns.
    if (!QTest::qWaitFor([&] { return !cleanups.isEmpty(); }, 30000)) {
        ADD_FAILURE() << "no removal report";
        return std::nullopt;
    }
    // The page scans again after its removal.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.loading(); }, 30000));
    // The model is local, so waiting for the second scan above keeps it from being destroyed while
    // still loading.
    return lastCleanup(cleanups);
}

} // namespace

TEST(RemovalPathsSwap, UninstallerResetInstallerLeftoversAndPlugins)
{
    Defaults::useMemoryBackend();
    Journal::removeStored();
    // Building the list touches no files, as the work sits in lambdas. The first four rows pair
    // both modes with both moments of the swap.
    const QList<SwapRow> rows = {
        uninstallerRow("uninstall: swapped before the review lists", Mode::uninstall, ReviewSwap::beforeListing),
        uninstallerRow("uninstall: swapped after the review listed", Mode::uninstall, ReviewSwap::afterListing),
        uninstallerRow("reset: swapped before the review lists", Mode::reset, ReviewSwap::beforeListing),
        uninstallerRow("reset: swapped after the review listed", Mode::reset, ReviewSwap::afterListing),
        {"installer leftovers: a support folder for all users", "/Library/Application Support/Gone",
         "/Library/Application Support", allRoads(),
         [](TempHome &home) {
             auto pkgutil = std::make_shared<FakePkgutil>();
             addRealStat(pkgutil->tools());
             // The receipt lists three paths relative to the root, without a leading slash.
             // Gone.app is not created, while the support folder and the launch daemon are, which
             // gives the two leftovers the action below expects.
             pkgutil->add(QStringLiteral("com.gone.app"),
                          {QStringLiteral("Applications/Gone.app/Contents/MacOS/Gone"),
                           QStringLiteral("Library/Application Support/Gone/data"),
                           QStringLiteral("Library/LaunchDaemons/com.gone.helper.plist")});
             QDir().mkpath(home.systemPath(QStringLiteral("/Library/Application Support/Gone")));
             QFile data(home.systemPath(QStringLiteral("/Library/Application Support/Gone/data")));
             EXPECT_TRUE(data.open(QIODevice::WriteOnly));
             data.write(QByteArray(5000, 'g'));
             QDir().mkpath(home.systemPath(QStringLiteral("/Library/LaunchDaemons")));
             QFile daemon(home.systemPath(QStringLiteral("/Library/LaunchDaemons/com.gone.helper.plist")));
             EXPECT_TRUE(daemon.open(QIODevice::WriteOnly));
             daemon.write(launchPlist("com.gone.helper"));
             return pkgutil;
         },
         [](TempHome &, SwapAttack &attack) -> std::optional<RemoveResult> {
             PackagesModel model;
             FeedbackSpy cleanups(&model, Feedback::Kind::cleanup);
             model.load();
             if (!QTest::qWaitFor([&] { return !model.loading(); }, 30000)) {
                 ADD_FAILURE() << "no receipts";
                 return std::nullopt;
             }
             const auto group = std::find_if(model.groups().cbegin(), model.groups().cend(), [](const PackageGroup &g) {
                 return g.id == QLatin1String("com.gone.app");
             });
             // The end check comes first, so the iterator is not dereferenced when the package is
             // absent.
             if (group == model.groups().cend() || group->leftovers.size() != 2) {
                 ADD_FAILURE() << "the installer's leftovers were not found";
                 return std::nullopt;
             }
             // The group is copied because the model loads again after the removal and its list
             // may change, while remove needs the group as the scan found it.
             const PackageGroup gone = *group;
             attack.afterScan();
             awaitFinished(model.remove(gone));
             EXPECT_TRUE(QTest::qWaitFor([&] { return !model.loading(); }, 30000));
             return lastCleanup(cleanups);
         }},
        {"system plug-ins: one for all users", "/Library/ColorPickers/Picker.colorpicker", "/Library/ColorPickers",
         allRoads(),
         [](TempHome &home) {
             auto plugins = std::make_shared<Plugins>(home);
             plugins->fixture.system(QStringLiteral("ColorPickers/Picker.colorpicker"),
                                     {{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.gone.picker")}});
             return plugins;
         },
         [](TempHome &, SwapAttack &attack) { return removeOrphanPlugins(attack); }},
        {"system plug-ins: one of the user's", "Library/ColorPickers/Picker.colorpicker", "Library/ColorPickers",
         userRoads(),
         [](TempHome &home) {
             // Same plug-in and identifier as the row before, but in the home folder, hence the
             // paths without a leading slash and userRoads in place of allRoads.
             auto plugins = std::make_shared<Plugins>(home);
             plugins->fixture.user(QStringLiteral("ColorPickers/Picker.colorpicker"),
                                   {{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.gone.picker")}});
             return plugins;
         },
         [](TempHome &, SwapAttack &attack) { return removeOrphanPlugins(attack); }},
    };
    // The setups and actions run from here, after the defaults and the journal were reset above.
    runSwapRows(rows);
}
