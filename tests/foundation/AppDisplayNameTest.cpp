#include "fixtures/MacHomeGenerator.h"
#include "foundation/Clock.h"
#include "foundation/InstalledAppIndex.h"
#include "foundation/ItemOwners.h"
#include "support/FakeRunningApps.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Writes a bundle with `id` in its Info.plist at `bundlePath` (a real path).
void makeBundle(const QString &bundlePath, const QString &id)
{
    QDir().mkpath(bundlePath + QStringLiteral("/Contents"));
    QFile info(bundlePath + QStringLiteral("/Contents/Info.plist"));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                              "<key>CFBundleIdentifier</key><string>%1</string>\n</dict>\n</plist>\n")
                   .arg(id)
                   .toUtf8());
}

class AppDisplayName : public ::testing::Test
{
protected:
    void SetUp() override { InstalledAppIndex::reset(); }
    void TearDown() override { InstalledAppIndex::reset(); }
    TempHome home;
};

} // namespace

TEST_F(AppDisplayName, FirstRuleThatGivesAName)
{
    const fixtures::MacHomeManifest manifest = fixtures::generateMacHome(home.path(), {.files = 300});
    ASSERT_TRUE(manifest.installedBundleIDs.contains("com.spotify.client"));
    makeBundle(home.systemPath("/Applications/Notes.app"), "com.example.notes");
    makeBundle(home.systemPath("/Applications/Tools/Editor.app"), "com.example.editor");
    makeBundle(home.systemPath("/System/Applications/Utilities/Console.app"), "com.example.console");
    makeBundle(home.systemPath("/Applications/My.app Builder.app"), "com.example.builder");
    makeBundle(home.systemPath("/Applications/Chrome Copy.app"), "com.google.Chrome");
    makeBundle(home.systemPath("/Applications/Installed Runner.app"), "com.example.runner");
    makeBundle(home.systemPath("/Applications/Unbundled"), "com.example.unbundled"); // no ".app"
    FakeRunningApps running;
    running.add("com.example.runner", "Runner");
    ASSERT_TRUE(running.waitUntilPublished()); // the GUI thread reads the published list

    const struct
    {
        const char *bundleID;
        const char *name;
    } cases[] = {
        {"com.spotify.client", "Spotify"},      // ~/Applications
        {"com.example.notes", "Notes"},         // /Applications
        {"com.example.editor", "Editor"},       // a sub-folder of /Applications
        {"com.example.console", "Console"},     // /System/Applications/Utilities
        {"com.example.builder", "My Builder"},  // every ".app" removed
        {"COM.Example.NOTES", "Notes"},         // identifiers compared without case
        {"com.google.Chrome", "Google Chrome"}, // the fixed table first
        {"com.example.runner", "Runner"},       // then the running application
        {"com.example.unbundled", "unbundled"}, // not a bundle: last component
        {"com.example.absent", "absent"},
        {"...", "..."},
        {"org.gnome.Maps", "Maps"},         // a Linux cache folder named like an identifier
        {"gstreamer-1.0", "gstreamer-1.0"}, // a version is not a name: the whole folder name
        {"python3.11", "python3.11"},
        {"com.example.2fa", "2fa"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(appDisplayName(c.bundleID), c.name) << c.bundleID;
}

TEST_F(AppDisplayName, BundleInstalledLaterIsFoundOnceTheIndexIsOld)
{
    ManualClock clock;
    Clock::install(&clock);
    EXPECT_EQ(appDisplayName("com.example.late"), "late");

    makeBundle(home.filePath("Applications/Late Arrival.app"), "com.example.late");
    clock.advance(4999); // the folders are read once for a burst of questions
    EXPECT_EQ(appDisplayName("com.example.late"), "late");
    clock.advance(1);
    EXPECT_EQ(appDisplayName("com.example.late"), "Late Arrival");
    Clock::install(nullptr);
}
