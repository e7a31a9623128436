// The removal paths of the pages, attacked as a program beside ours would:
// between the scan and the removal a folder above an offered item becomes a
// link to ~/Work, which holds an entry of the same name (support/SwapAttack).
// The removal must leave ~/Work alone, whatever the path, the deletion mode
// and the road (as the user, or as the administrator with the swap made while
// the prompt is open). This file: privacy traces, launch items (removed and
// switched off and on) and browser extensions; the other pages follow in
// RemovalPathsSwap{Apps,Cleaning,Storage}Test.cpp.
#include "apps/ExtensionsModel.h"
#include "apps/LoginItemsModel.h"
#include "cleaning/PrivacyModel.h"
#include "foundation/Defaults.h"
#include "support/Await.h"
#include "support/FakeRunningApps.h"
#include "support/FakeTools.h"
#include "support/FeedbackSpy.h"
#include "support/SwapAttack.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString chromeDefault = QStringLiteral("Library/Application Support/Google/Chrome/Default");
const QString extensionID = QStringLiteral("abcdefghijklmnopabcdefghijklmnop");

// The fakes every case here needs: a launchctl that agrees to everything, the
// real stat, and no running programs.
struct Fakes
{
    FakeTools tools;
    FakeRunningApps running;
    Fakes()
    {
        tools.add(QStringLiteral("launchctl"), "exit 0");
        addRealStat(tools);
    }
};

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray launchPlist(const char *label)
{
    return QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Label</key><string>") + label
           + "</string></dict></plist>";
}

// A launch job at `place` (home-relative or a system location).
std::function<std::shared_ptr<void>(TempHome &)> plantLaunchJob(const QString &place)
{
    return [place](TempHome &home) {
        auto fakes = std::make_shared<Fakes>();
        write(realPlace(home, place), launchPlist("com.vendor.sync"));
        return fakes;
    };
}

// Scans the launch items and hands the one found to `act`.
std::optional<RemoveResult> onLaunchItem(SwapAttack &attack,
                                         const std::function<void(LoginItemsModel &, const LaunchItem &)> &act)
{
    LoginItemsModel model;
    FeedbackSpy cleanups(&model, Feedback::Kind::cleanup);
    awaitFinished(model.rescan());
    if (model.items().size() != 1) {
        ADD_FAILURE() << "launch items found: " << model.items().size();
        return std::nullopt;
    }
    const LaunchItem item = model.items().first();
    attack.afterScan();
    act(model, item);
    return lastCleanup(cleanups);
}

} // namespace

TEST(RemovalPathsSwap, PrivacyLaunchItemsAndExtensions)
{
    Defaults::useMemoryBackend();
    const QList<SwapRow> rows = {
        {"privacy: a browser profile", chromeDefault + "/History", chromeDefault, userRoads(),
         [](TempHome &home) {
             home.makeFile(chromeDefault + "/History", 100);
             return std::make_shared<Fakes>();
         },
         [](TempHome &, SwapAttack &attack) {
             PrivacyModel model;
             FeedbackSpy cleanups(&model, Feedback::Kind::cleanup);
             awaitFinished(model.refresh());
             model.setAllSelected(true);
             attack.afterScan();
             awaitFinished(model.clean());
             return lastCleanup(cleanups);
         }},
        {"launch items: removing a user agent", "Library/LaunchAgents/com.vendor.sync.plist", "Library/LaunchAgents",
         allRoads(), plantLaunchJob("Library/LaunchAgents/com.vendor.sync.plist"),
         [](TempHome &, SwapAttack &attack) {
             return onLaunchItem(
                 attack, [](LoginItemsModel &model, const LaunchItem &item) { awaitFinished(model.remove(item)); });
         }},
        {"launch items: removing a system daemon", "/Library/LaunchDaemons/com.vendor.sync.plist",
         "/Library/LaunchDaemons", allRoads(), plantLaunchJob("/Library/LaunchDaemons/com.vendor.sync.plist"),
         [](TempHome &, SwapAttack &attack) {
             return onLaunchItem(
                 attack, [](LoginItemsModel &model, const LaunchItem &item) { awaitFinished(model.remove(item)); });
         }},
        // Switching off renames the job beside itself: the same attack may
        // not make it rename ~/Work's file.
        {"launch items: switching a user agent off", "Library/LaunchAgents/com.vendor.sync.plist",
         "Library/LaunchAgents", userRoads(), plantLaunchJob("Library/LaunchAgents/com.vendor.sync.plist"),
         [](TempHome &, SwapAttack &attack) {
             return onLaunchItem(
                 attack, [](LoginItemsModel &model, const LaunchItem &item) { awaitFinished(model.toggle(item)); });
         }},
        // A system job is switched by the administrator alone.
        {"launch items: switching a system daemon off",
         "/Library/LaunchDaemons/com.vendor.sync.plist",
         "/Library/LaunchDaemons",
         {SwapAttack::Road::afterScan, SwapAttack::Road::adminUnchanged, SwapAttack::Road::whilePromptOpen},
         plantLaunchJob("/Library/LaunchDaemons/com.vendor.sync.plist"),
         [](TempHome &, SwapAttack &attack) {
             return onLaunchItem(
                 attack, [](LoginItemsModel &model, const LaunchItem &item) { awaitFinished(model.toggle(item)); });
         }},
        // Switched off by an earlier rename: switching it on renames it back.
        {"launch items: switching a user agent on", "Library/LaunchAgents/com.vendor.sync.plist.disabled",
         "Library/LaunchAgents", userRoads(), plantLaunchJob("Library/LaunchAgents/com.vendor.sync.plist.disabled"),
         [](TempHome &, SwapAttack &attack) {
             return onLaunchItem(
                 attack, [](LoginItemsModel &model, const LaunchItem &item) { awaitFinished(model.toggle(item)); });
         }},
        {"launch items: switching a system daemon on",
         "/Library/LaunchDaemons/com.vendor.sync.plist.disabled",
         "/Library/LaunchDaemons",
         {SwapAttack::Road::afterScan, SwapAttack::Road::adminUnchanged, SwapAttack::Road::whilePromptOpen},
         plantLaunchJob("/Library/LaunchDaemons/com.vendor.sync.plist.disabled"),
         [](TempHome &, SwapAttack &attack) {
             return onLaunchItem(
                 attack, [](LoginItemsModel &model, const LaunchItem &item) { awaitFinished(model.toggle(item)); });
         }},
        {"extensions: the extensions folder", chromeDefault + "/Extensions/" + extensionID,
         chromeDefault + "/Extensions", userRoads(),
         [](TempHome &home) {
             write(home.filePath(chromeDefault + "/Extensions/" + extensionID + "/1.0/manifest.json"),
                   R"({"name": "Helper", "version": "1.0"})");
             return std::make_shared<Fakes>();
         },
         [](TempHome &, SwapAttack &attack) -> std::optional<RemoveResult> {
             ExtensionsModel model;
             FeedbackSpy cleanups(&model, Feedback::Kind::cleanup);
             awaitFinished(model.reload());
             if (model.exts().size() != 1) {
                 ADD_FAILURE() << "extensions found: " << model.exts().size();
                 return std::nullopt;
             }
             model.setAllSelected(true);
             attack.afterScan();
             awaitFinished(model.removeSelected());
             return lastCleanup(cleanups);
         }},
    };
    runSwapRows(rows);
}
