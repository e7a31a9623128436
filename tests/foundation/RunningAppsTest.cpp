#include "foundation/Clock.h"
#include "foundation/ItemOwners.h"
#include "foundation/RunningApps.h"
#include "support/FakeRunningApps.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

TEST(RunningApps, SnapshotIsReusedForLessThanOneSecond)
{
    ManualClock clock;
    Clock::install(&clock);
    FakeRunningApps apps;
    apps.add("com.example.editor", "Editor");
    EXPECT_TRUE(RunningApps::isRunning("com.example.editor"));
    EXPECT_FALSE(RunningApps::isRunning("com.example.Editor")); // exact match

    // Within the second the snapshot answers without asking the system.
    const int asked = apps.queries();
    clock.advance(500);
    EXPECT_TRUE(RunningApps::isRunning("com.example.editor"));
    EXPECT_EQ(apps.queries(), asked);
    clock.advance(500); // 1.0 s after the snapshot: asked again
    RunningApps::isRunning("com.example.editor");
    EXPECT_EQ(apps.queries(), asked + 1);
    Clock::install(nullptr);
}

TEST(RunningApps, OwnersOfLibraryPaths)
{
    TempHome home;
    struct Case
    {
        QString relative;
        QStringList owners;
    } cases[] = {
        {"Library/Caches/Google/Chrome/Default/Cache", {"com.google.Chrome"}},
        {"Library/Caches/Google/Chrome Beta/x", {}}, // a sibling, not inside
        {"Library/Caches/com.google.Chrome/x", {"com.google.Chrome"}},
        {"Library/Caches/com.example.app/blob", {"com.example.app"}},
        {"Library/Caches/NoDots/blob", {}},
        {"Library/Application Support/Google/GoogleUpdater",
         {"com.google.GoogleUpdater", "com.google.Keystone", "com.google.Keystone.Agent"}},
        {"Library/Application Support/Trae CN/logs", {"cn.trae.app", "com.trae.app"}},
        {"Documents/Google/Chrome", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ownerBundleIDs(home.filePath(c.relative)), c.owners) << c.relative.toStdString();
}
