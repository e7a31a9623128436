// The GUI thread stays free while each page loads and while the space map's
// main actions run: a watchdog measures how long the event loop goes
// without turning (time spent waiting for a processor on a loaded machine
// not counted) and each page's longest stall is printed and held to the
// limit.
#include "app/AppEngine.h"
#include "app/Navigation.h"
#include "app/Page.h"
#include "app/WindowState.h"
#include "foundation/Defaults.h"
#include "storage/BigFilesModel.h"
#include "storage/DiskMapModel.h"
#include "storage/StoragePages.h"
#include "support/FakeSystemStatus.h"
#include "support/GuiStallWatch.h"
#include "support/OpenMainWindow.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

void show(Navigation &navigation, Page page)
{
    if (page.section() || page == Page::system)
        navigation.navigate(page);
    else
        navigation.setPage(page);
}

// One line per page for the log: the longest stall and, of it, the time
// the thread was blocked rather than busy.
// How long the GUI thread may be held is a matter of speed, which the suite
// never assumes (it runs on loaded machines): the figures are always printed,
// and the limit is enforced only where asked for, as bench/page_stalls.sh does.
bool limitEnforced()
{
    return qEnvironmentVariableIsSet("VESK_ENFORCE_STALL_LIMIT");
}

void report(const char *what, const GuiStallWatch &watch)
{
    std::printf("GUI stall, %s: %lld ms (blocked %lld ms)\n", what, static_cast<long long>(watch.longest().count()),
                static_cast<long long>(watch.longestBlocked().count()));
    std::fflush(stdout);
}

} // namespace

TEST(PageStallTest, NoPageBlocksTheGuiThreadWhileItLoads)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("bigFilesMinMB"), 1);
    home.makeFile(QStringLiteral("Downloads/lecture.mp4"), 1500000);
    home.makeFile(QStringLiteral("Documents/lecture.mp4"), 1500000);
    home.makeFile(QStringLiteral("Movies/trip.mov"), 3 * 1024 * 1024);
    home.makeFile(QStringLiteral("Library/Caches/com.vendor.foo/blob"), 64 * 1024);

    QQmlApplicationEngine engine;
    GuiStallWatch watch;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    SceneItems::settle();
    // Opening the window is the program's start, before its first frame
    // (bench/run_start.sh measures it): told, not held to the limit.
    report("main window", watch);

    Navigation &navigation = Navigation::shared();
    for (Page page : Page::allCases()) {
        watch.reset();
        show(navigation, page);
        SceneItems::settle();
        if (page == Page::largeFiles) {
            ASSERT_TRUE(QTest::qWaitFor([] { return !StoragePages::shared().bigFiles()->scanning(); }, 60000));
            SceneItems::settle();
        }
        const std::string name = page.rawValue().toStdString();
        report(name.c_str(), watch);
        if (limitEnforced()) {
            EXPECT_LE(watch.longest(), GuiStallWatch::limit) << name;
        }
    }

    // The space map's actions: open the home, drill in, come back.
    DiskMapModel &diskMap = *StoragePages::shared().diskMap();
    show(navigation, Page::diskMap);
    SceneItems::settle();
    watch.reset();
    diskMap.openRoot(home.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !diskMap.loading(); }, 60000));
    diskMap.openURL(home.filePath(QStringLiteral("Downloads")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !diskMap.loading(); }, 60000));
    diskMap.goUp(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !diskMap.loading(); }, 60000));
    SceneItems::settle();
    report("diskMap actions", watch);
    if (limitEnforced()) {
        EXPECT_LE(watch.longest(), GuiStallWatch::limit) << "diskMap actions";
    }

    navigation.navigate(Page::dashboard);
    SceneItems::settle();
    defaults.remove(QStringLiteral("language"));
    defaults.remove(QStringLiteral("reducedEffects"));
}
