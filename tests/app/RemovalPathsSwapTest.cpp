// The removal paths of the pages, attacked as a program beside ours would:
// between the scan and the removal a folder above an offered item becomes a
// link to ~/Work, which holds an entry of the same name. The removal must
// leave ~/Work alone, whatever the path and the deletion mode.
#include "apps/ExtensionsModel.h"
#include "apps/LoginItemsModel.h"
#include "cleaning/PrivacyModel.h"
#include "foundation/Defaults.h"
#include "support/Await.h"
#include "support/FakeRunningApps.h"
#include "support/FakeTools.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <gtest/gtest.h>

namespace {

const QString chromeDefault = QStringLiteral("Library/Application Support/Google/Chrome/Default");
const QString extensionID = QStringLiteral("abcdefghijklmnopabcdefghijklmnop");

// The folder `relative` of the home becomes a link to ~/Work.
void swapForWork(const TempHome &home, const QString &relative)
{
    ASSERT_TRUE(QDir().rename(home.filePath(relative), home.filePath(relative + ".real")));
    ASSERT_TRUE(QFile::link(home.filePath("Work"), home.filePath(relative)));
}

} // namespace

TEST(RemovalPathsSwap, AFolderAboveSwappedAfterTheScanRedirectsNothing)
{
    Defaults::useMemoryBackend();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    struct Case
    {
        const char *name;
        QString offered;  // relative to the home: what the scan offers
        QString above;    // the folder above it that is swapped
        QString precious; // relative to ~/Work: what must survive
        // Scans, calls `swap`, removes.
        std::function<void(const std::function<void()> &swap)> run;
    } cases[] = {
        {"privacy: a browser profile", chromeDefault + "/History", chromeDefault, "History",
         [](const std::function<void()> &swap) {
             PrivacyModel model;
             awaitFinished(model.refresh());
             swap();
             awaitFinished(model.clean());
         }},
        {"launch items: the agents folder", "Library/LaunchAgents/com.vendor.sync.plist", "Library/LaunchAgents",
         "com.vendor.sync.plist",
         [](const std::function<void()> &swap) {
             LoginItemsModel model;
             awaitFinished(model.rescan());
             ASSERT_EQ(model.items().size(), 1);
             const LaunchItem item = model.items().first();
             swap();
             awaitFinished(model.remove(item));
         }},
        {"extensions: the extensions folder", chromeDefault + "/Extensions/" + extensionID,
         chromeDefault + "/Extensions", extensionID + "/1.0/manifest.json",
         [](const std::function<void()> &swap) {
             ExtensionsModel model;
             awaitFinished(model.reload());
             ASSERT_EQ(model.exts().size(), 1);
             model.setAllSelected(true);
             swap();
             awaitFinished(model.removeSelected());
         }},
    };
    for (const char *mode : {"trash", "permanent"}) {
        Defaults::shared().setValue(QStringLiteral("deleteMode"), QString::fromLatin1(mode));
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + mode);
            TempHome home;
            FakeTools tools;
            tools.add(QStringLiteral("launchctl"), "exit 0");
            FakeRunningApps running;
            if (c.offered.endsWith(".plist")) {
                QFile f(home.makeFile(c.offered));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Label</key>"
                        "<string>com.vendor.sync</string></dict></plist>");
            } else if (c.offered.contains("/Extensions/")) {
                QFile f(home.makeFile(c.offered + "/1.0/manifest.json"));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(R"({"name": "Helper", "version": "1.0"})");
            } else {
                home.makeFile(c.offered, 100);
            }
            const QString precious = home.makeFile("Work/" + c.precious, 10);
            c.run([&] { swapForWork(home, c.above); });
            EXPECT_TRUE(QFileInfo::exists(precious));
            // What the scan offered is still there too, where it was moved.
            EXPECT_TRUE(QFileInfo::exists(home.filePath(c.above + ".real/" + c.offered.mid(c.above.size() + 1))));
            EXPECT_TRUE(QDir(home.filePath(".Trash")).isEmpty());
        }
    }
    Defaults::shared().remove(QStringLiteral("deleteMode"));
}
