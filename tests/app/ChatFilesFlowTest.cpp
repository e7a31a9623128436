// The chat-files page end to end in the main window: a WeChat container in
// the temporary home is analysed, the videos older than three months go to
// the fixture Trash after the confirmation, and the toast's undo brings them
// back. Keeps a picture of each state.
#include "app/AppEngine.h"
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/Page.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "cleaning/ChatModel.h"
#include "cleaning/CleaningPages.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "foundation/FS.h"
#include "monitor/SystemStatus.h"
#include "platform/desktop/FileViewer.h"
#include "support/Await.h"
#include "support/FakeSystemStatus.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using SceneItems::click;
using SceneItems::findItem;

QString screensDir()
{
    return SceneItems::screensDir(QStringLiteral("chatFiles"));
}

void savePicture(QQuickWindow *window, const QString &name)
{
    SceneItems::savePicture(window, screensDir(), name);
}

// A file of `bytes` bytes under WeChat's files folder, last changed `age` days ago.
QString chatFile(TempHome &home, const QString &relative, qint64 bytes, int age)
{
    const QString path = home.makeFile(
        QStringLiteral("Library/Containers/com.tencent.xinWeChat/Data/Documents/xwechat_files/wxid_a/msg/") + relative,
        bytes);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    EXPECT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-age), QFileDevice::FileModificationTime));
    return path;
}

// Opens the main window on the chat-files page once the page knows which
// chat applications this home has.
void openChatPage(QQmlApplicationEngine &engine, QQuickWindow *&window, QQuickItem *&view)
{
    ASSERT_TRUE(AppEngine::loadRoot(engine));
    window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ShellWiring::connectShared();
    SystemStatus::shared().refresh();
    ASSERT_TRUE(QTest::qWaitFor([] { return SystemStatus::shared().hasFDA(); }, 30000));
    WindowState::shared().setShowPermissions(false);
    Navigation::shared().navigate(Page::chatFiles);
    ChatModel &chat = *CleaningPages::shared().chat();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chat.presentApps().isEmpty(); }, 30000));
    SceneItems::settle();
    view = findItem(window->contentItem(), QStringLiteral("page_chatFiles"));
    ASSERT_NE(view, nullptr);
}

} // namespace

TEST(ChatFilesFlow, AnalyseCleanOldVideosAndUndo)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    // Full Disk Access: the probed file can be read.
    const QString probe = home.makeFile(QStringLiteral("Library/Safari/Bookmarks.plist"), 10);

    const QStringList oldVideos = {chatFile(home, "video/2025-01/trip.mp4", 300000, 200),
                                   chatFile(home, "video/2025-03/party.mov", 120000, 150)};
    const QString recentVideo = chatFile(home, "video/2026-12/today.mp4", 50000, 3);
    const QString photo = chatFile(home, "attach/2025-01/Img/a.dat", 40000, 200);
    const QString database = chatFile(home, "db/message_0.sqlite", 90000, 200);
    CleanHistory::attachTo(CleanRecords::shared());

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    QQuickItem *view = nullptr;
    ASSERT_NO_FATAL_FAILURE(openChatPage(engine, window, view));
    ChatModel &chat = *CleaningPages::shared().chat();
    savePicture(window, QStringLiteral("start"));

    click(window, view, QStringLiteral("Analyze WeChat"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chat.scanning() && !chat.files().isEmpty(); }, 30000));
    EXPECT_EQ(chat.files().size(), 4); // the message database is never offered
    savePicture(window, QStringLiteral("results"));

    // Videos only: the caches chip goes off.
    click(window, view, QStringLiteral("chatKind_cache"));
    SceneItems::settle();
    ASSERT_EQ(chat.filteredCount(), 2);

    click(window, view, QStringLiteral("Clean"));
    SceneItems::settle();
    auto *dialog = view->findChild<QObject *>(QStringLiteral("chatConfirm"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->property("visible").toBool());
    savePicture(window, QStringLiteral("confirm"));
    QMetaObject::invokeMethod(dialog, "confirm");

    ASSERT_TRUE(QTest::qWaitFor([&] { return Messages::shared().toast().has_value(); }, 30000));
    for (const QString &video : oldVideos)
        EXPECT_FALSE(QFile::exists(video));
    EXPECT_TRUE(QFile::exists(recentVideo));
    EXPECT_TRUE(QFile::exists(photo));
    EXPECT_TRUE(QFile::exists(database));
    EXPECT_EQ(QDir(home.filePath(".Trash")).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(chat.files().size(), 2);
    const std::optional<Toast> toast = Messages::shared().toast();
    ASSERT_TRUE(toast->recordID.has_value());
    EXPECT_TRUE(CleanHistory::find(*toast->recordID)->title.contains(QStringLiteral("Clean WeChat chat files")));

    // Only recent files are left: a year finds nothing older.
    click(window, view, QStringLiteral("chatAge_12"));
    SceneItems::settle();
    EXPECT_TRUE(findItem(view, QStringLiteral("Nothing older than 12 months")));
    savePicture(window, QStringLiteral("nothing-older"));

    awaitFinished(Messages::shared().undoClean(*toast->recordID));
    for (const QString &video : oldVideos)
        EXPECT_TRUE(QFile::exists(video));

    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
    CleanHistory::detachFrom(CleanRecords::shared());
    QDir(QFileInfo(probe).path()).removeRecursively();
    SystemStatus::shared().refresh();
    EXPECT_TRUE(QTest::qWaitFor([] { return !SystemStatus::shared().hasFDA(); }, 30000));
}

// Chat files whose names hold what a URL reads as syntax ('#', '?', '%'):
// each row's Show in Finder asks for that very file, and its thumbnail reads
// that file, not the name cut at the '#' or '?' or with "%20" read as a space.
TEST(ChatFilesFlow, NamesWithUrlSyntaxAreShownAsThemselves)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    const QString probe = home.makeFile(QStringLiteral("Library/Safari/Bookmarks.plist"), 10);
    QStringList files;
    for (const char *name : {"clip #1.mp4", "what?.mov", "a%20b.mp4", "100%.mp4"})
        files << chatFile(home, QStringLiteral("video/2025-01/") + QString::fromUtf8(name), 100000, 200);

    QStringList revealed;
    platform::setRevealHandler([&revealed](const QString &path) { revealed << path; });
    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    QQuickItem *view = nullptr;
    ASSERT_NO_FATAL_FAILURE(openChatPage(engine, window, view));
    ChatModel &chat = *CleaningPages::shared().chat();
    // The page's model is shared: whatever an earlier test left chosen, every
    // kind and age is shown.
    chat.setAllTypes(true);
    chat.setOlderThanMonths(0);
    chat.select(chat.presentApps().first());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chat.scanning() && chat.filteredCount() == files.size(); }, 30000));
    SceneItems::settle();

    const auto ofType = [](const char *type) {
        return [type](const QQuickItem &item) {
            return QString::fromLatin1(item.metaObject()->className()).startsWith(QLatin1String(type));
        };
    };
    QStringList previewed;
    for (int i = 0; i < files.size(); ++i) {
        QQuickItem *row = SceneItems::named(view, QStringLiteral("chatRow_%1").arg(i));
        ASSERT_NE(row, nullptr) << i;
        QQuickItem *thumbnail = SceneItems::find(row, ofType("Thumbnail"));
        ASSERT_NE(thumbnail, nullptr) << i;
        previewed << thumbnail->property("url").toUrl().toLocalFile();
        QQuickItem *reveal = SceneItems::find(row, ofType("RevealButton"));
        ASSERT_NE(reveal, nullptr) << i;
        // Pressed through its signal: a row may lie below the window's edge.
        ASSERT_TRUE(QMetaObject::invokeMethod(reveal, "clicked"));
    }
    platform::setRevealHandler({});
    previewed.sort();
    revealed.sort();
    files.sort();
    EXPECT_EQ(previewed, files);
    EXPECT_EQ(revealed, files) << revealed.join(u'\n').toStdString();

    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
    QDir(QFileInfo(probe).path()).removeRecursively();
    SystemStatus::shared().refresh();
    EXPECT_TRUE(QTest::qWaitFor([] { return !SystemStatus::shared().hasFDA(); }, 30000));
}
