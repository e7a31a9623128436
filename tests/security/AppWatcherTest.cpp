/*
 * Drives the shared application watcher against a temporary home: bundles or desktop entries are
 * created, the watcher is started and learns them, one is deleted or moved on disk, and its
 * signals and records are compared with what is expected. Folder changes are noticed in real time,
 * but the delay before a pass runs on a manual clock, so a test waits for a pending pass, advances
 * the clock by 2 s and then calls for the check. The leftover search is replaced by a stub that
 * notes which paths it was asked for. Since the watcher is one object for the whole process, its
 * lists, callbacks and clock have to be reset around the tests.
 */
#include "security/AppWatcher.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "support/Await.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QPromise>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class AppWatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shared watcher keeps suppressions and removals from the test before, so both are
        // emptied here. The clock goes in first so that what follows runs on manual time.
        Clock::install(&clock);
        watcher.suppress.clear();
        watcher.removed.clear();
        watcher.setLeftoverSearch([this](const AppInfo &app) {
            searched << app.url;
            // The first item stands for the bundle itself. With leftovers off the result holds
            // just that item, which the tests expect to bring no notice; the cache file of 4096
            // bytes makes it two items and one notice.
            QList<FileItem> items{FileItem{}};
            items.first().url = app.url;
            if (leftovers) {
                FileItem cache;
                cache.url = home.filePath(QStringLiteral("Library/Caches/") + app.bundleID);
                cache.size = 4096;
                items << cache;
            }
            // The future is already finished when it is returned. A QPromise destroyed before
            // finish() would cancel its future, and the watcher would get no result from it.
            QPromise<QList<FileItem>> promise;
            promise.start();
            promise.addResult(items);
            promise.finish();
            return promise.future();
        });
    }
    // The search lambda captures the fixture and the clock is a member of it, while the watcher
    // outlives both. Stopping first and then dropping the two keeps the watcher from calling into
    // a destroyed fixture.
    void TearDown() override
    {
        watcher.stop();
        watcher.setLeftoverSearch({});
        Clock::install(nullptr);
    }

    // A minimal bundle under /Applications of the fixture's system folders.
    QString makeApp(const QString &name, const QString &bundleID)
    {
        // The bundle is written where the fixture maps /Applications, and that real path is
        // returned for changing it on disk. The watcher reports the logical path,
        // /Applications/Sketch.app, so the tests compare against that instead.
        const QString path = home.systemPath(QStringLiteral("/Applications/") + name + QStringLiteral(".app"));
        QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
        QFile plist(path + QStringLiteral("/Contents/Info.plist"));
        EXPECT_TRUE(plist.open(QIODevice::WriteOnly));
        plist.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                   "<key>CFBundleIdentifier</key><string>%1</string>"
                                   "<key>CFBundleExecutable</key><string>run</string></dict></plist>\n")
                        .arg(bundleID)
                        .toUtf8());
        return path;
    }

    // Starts the watcher and waits until it knows what is installed.
    void startWatching()
    {
        // The watcher must have its list of installed applications before a test deletes one, or
        // there would be nothing to compare the folder with. A failed ASSERT here leaves this
        // helper but not the test that called it.
        watcher.start();
        ASSERT_TRUE(watcher.isRunning());
        ASSERT_TRUE(awaitUntil([this] { return watcher.isReady(); }));
    }

    // Waits for the folder's change to be noticed, lets the 2 s pass and
    // waits for the pass and what it started.
    void settle()
    {
        // The clock is moved only once a pass is pending: the file system's notice arrives in real
        // time, while the 2000 ms exist on the manual clock alone.
        ASSERT_TRUE(awaitUntil([this] { return watcher.passPending(); }));
        clock.advance(2000);
        watcher.checkPending();
        ASSERT_TRUE(awaitQuiet());
    }

    TempHome home;
    ManualClock clock;
    AppWatcher &watcher = AppWatcher::shared();
    QStringList searched;
    bool leftovers = true;
};

} // namespace

TEST_F(AppWatcherTest, StartsOnlyWhenSwitchedOnAndNotInSafeMode)
{
    // The six rows are the three states of the switch with safe mode off and on. An unset key
    // counts as on, and safe mode wins over a switch that is on.
    const struct
    {
        std::optional<bool> watch; // none: the key is unset
        bool safeMode;
        bool runs;
    } cases[] = {
        {std::nullopt, false, true}, {true, false, true}, {false, false, false},
        {std::nullopt, true, false}, {true, true, false}, {false, true, false},
    };
    Defaults &d = Defaults::shared();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "watch " << (c.watch ? int(*c.watch) : -1) << " safe " << c.safeMode);
        // The defaults are shared between the rows, so the unset state needs the key removed;
        // skipping it would leave the value of an earlier row in place.
        if (c.watch)
            d.setValue(QStringLiteral("watchUninstalls"), *c.watch);
        else
            d.remove(QStringLiteral("watchUninstalls"));
        d.setValue(QStringLiteral("safeMode"), c.safeMode);
        watcher.start();
        EXPECT_EQ(watcher.isRunning(), c.runs);
        // Read after start(), so the difference is due to stop() alone. The generation grows by
        // one even in the rows where start() was refused and nothing ran.
        const quint64 generation = watcher.generation();
        watcher.stop();
        EXPECT_FALSE(watcher.isRunning());
        EXPECT_EQ(watcher.generation(), generation + 1);
    }
}

TEST_F(AppWatcherTest, ARemovalElsewhereIsReportedOnceWithItsLeftovers)
{
    const struct
    {
        const char *name;
        bool leftovers;
        int notices;
    } cases[] = {
        {"leftovers found: one notice", true, 1},
        {"only the bundle: no notice", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString app = makeApp(QStringLiteral("Sketch"), QStringLiteral("com.example.sketch"));
        makeApp(QStringLiteral("Keeper"), QStringLiteral("com.example.keeper"));
        leftovers = c.leftovers;
        searched.clear();
        startWatching();
        // The spies are made after the watcher is ready, so they count what follows the deletion
        // and nothing from the start.
        QSignalSpy removedSpy(&watcher, &AppWatcher::appRemoved);
        QSignalSpy noticeSpy(&watcher, &AppWatcher::leftoverNoticePosted);

        ASSERT_TRUE(QDir(app).removeRecursively());
        settle();
        const QString logical = QStringLiteral("/Applications/Sketch.app");
        ASSERT_EQ(removedSpy.size(), 1);
        EXPECT_EQ(removedSpy.first().first().toString(), logical);
        // The record is kept under the logical path and still gives the bundle's identifier,
        // although its Info.plist is gone from the disk by now.
        EXPECT_EQ(watcher.removed.value(logical).bundleID, QStringLiteral("com.example.sketch"));
        EXPECT_EQ(searched, QStringList{logical});
        EXPECT_EQ(noticeSpy.size(), c.notices);
        EXPECT_FALSE(watcher.known().contains(logical));
        watcher.stop();
    }
}

TEST_F(AppWatcherTest, SuppressedMovedOrReplacedBundlesAreNoRemoval)
{
    const struct
    {
        const char *name;
        std::function<void(const QString &)> change;
    } cases[] = {
        {"removed by this program",
         [this](const QString &app) {
             // The suppression is entered before the deletion, under the logical path, so it is in
             // place whenever the pass finds the bundle missing.
             watcher.suppress.insert(QStringLiteral("/Applications/Sketch.app"));
             QDir(app).removeRecursively();
         }},
        {"put back within 2 s",
         [this](const QString &app) {
             QDir(app).removeRecursively();
             makeApp(QStringLiteral("Sketch"), QStringLiteral("com.example.sketch"));
         }},
        {"renamed in the folder",
         [this](const QString &app) {
             // The old path is gone after this, but a bundle with the same identifier stands
             // beside it, which must count as a move.
             QDir().rename(app, home.systemPath(QStringLiteral("/Applications/Sketch 2.app")));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins without bundles of the one before, such as the Sketch.app that was put
        // back. This deletes the folder too; makeApp creates it again before the watcher starts.
        QDir(home.systemPath(QStringLiteral("/Applications"))).removeRecursively();
        const QString app = makeApp(QStringLiteral("Sketch"), QStringLiteral("com.example.sketch"));
        startWatching();
        QSignalSpy removedSpy(&watcher, &AppWatcher::appRemoved);
        c.change(app);
        settle();
        EXPECT_EQ(removedSpy.size(), 0);
        EXPECT_TRUE(watcher.removed.isEmpty());
        // In the first case this shows that the pass used up the suppression, so a later removal
        // of the same path would not be hidden by it.
        EXPECT_FALSE(watcher.suppress.contains(QStringLiteral("/Applications/Sketch.app")));
        watcher.stop();
    }
}

TEST_F(AppWatcherTest, ASuppressionLapsesAfterTenMinutes)
{
    AppWatcher::Suppressions list;
    list.insert(QStringLiteral("/Applications/A.app"));
    list.insert(QStringLiteral("/Applications/B.app"));
    // The manual clock has not moved since the two inserts, so this is their time as well. The
    // limit is inclusive: 600000 ms later A is still suppressed, while B at 600001 ms is not.
    const qint64 start = clock.monotonicMs();
    EXPECT_TRUE(list.take(QStringLiteral("/Applications/A.app"), start + 10 * 60 * 1000));
    EXPECT_FALSE(list.take(QStringLiteral("/Applications/A.app"), start)); // seen once, then forgotten
    EXPECT_FALSE(list.take(QStringLiteral("/Applications/B.app"), start + 10 * 60 * 1000 + 1));
}

// On a Linux home the applications are desktop entries, listed by the
// applications module: the watcher watches their folders and reports an
// entry that is gone, under the path the list gave it.
TEST(LinuxAppWatcherTest, ARemovedDesktopEntryIsReportedWithItsLeftovers)
{
    TempHome home{TempHome::LinuxLayout{}};
    ManualClock clock;
    Clock::install(&clock);
    AppWatcher &watcher = AppWatcher::shared();
    watcher.suppress.clear();
    watcher.removed.clear();
    const QString folder = home.makeDir(QStringLiteral(".local/share/applications"));
    for (const char *id : {"sketch", "keeper"}) {
        QFile entry(folder + QStringLiteral("/%1.desktop").arg(QLatin1String(id)));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=" + QByteArray(id) + "\nExec=" + QByteArray(id) + "\n");
    }
    // The list as the applications module gives it: one per entry there.
    watcher.setApplicationList([folder] {
        QList<AppInfo> apps;
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*.desktop")}, QDir::Files)) {
            AppInfo app;
            app.url = folder + u'/' + name;
            app.name = app.bundleID = name.chopped(8);
            apps.append(app);
        }
        return apps;
    });
    QStringList searched;
    // This captures the test's local variables by reference, which is why it has to be cleared
    // before the test returns.
    watcher.setLeftoverSearch([&](const AppInfo &app) {
        searched << app.url;
        QList<FileItem> items(2);
        items[0].url = app.url;
        items[1].url = home.filePath(QStringLiteral(".config/") + app.bundleID);
        items[1].size = 4096;
        return QtFuture::makeReadyFuture(items);
    });
    watcher.start();
    ASSERT_TRUE(awaitUntil([&] { return watcher.isReady(); }));
    const QString sketch = folder + QStringLiteral("/sketch.desktop");
    EXPECT_TRUE(watcher.known().contains(sketch));
    QSignalSpy removedSpy(&watcher, &AppWatcher::appRemoved);
    QSignalSpy noticeSpy(&watcher, &AppWatcher::leftoverNoticePosted);

    ASSERT_TRUE(QFile::remove(sketch));
    EXPECT_TRUE(awaitUntil([&] { return watcher.passPending(); }));
    clock.advance(2000);
    watcher.checkPending();
    EXPECT_TRUE(awaitQuiet());
    ASSERT_EQ(removedSpy.size(), 1);
    // Here the reported path is the one from the application list, the full path inside the
    // temporary home, with no mapping to a logical one.
    EXPECT_EQ(removedSpy.first().first().toString(), sketch);
    EXPECT_EQ(watcher.removed.value(sketch).bundleID, QStringLiteral("sketch"));
    EXPECT_EQ(searched, QStringList{sketch});
    EXPECT_EQ(noticeSpy.size(), 1);

    // There is no fixture to clean up here, so the shared watcher is stopped and loses both
    // callbacks and the clock before the locals they use are destroyed.
    watcher.stop();
    watcher.setApplicationList({});
    watcher.setLeftoverSearch({});
    Clock::install(nullptr);
}
