// The chat files of a Linux home: the chat applications that exist there with
// their real data folders, what their walks offer, and a clean-up that takes
// exactly the offered files.
#include "CleaningTestSupport.h"
#include "cleaning/ChatCleaner.h"
#include "cleaning/ChatModel.h"
#include "fixtures/LinuxHomeGenerator.h"
#include "foundation/Clock.h"
#include "support/Await.h"
#include "support/FeedbackSpy.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList ids(const QList<ChatCleaner::ChatApp> &apps)
{
    QStringList out;
    for (const ChatCleaner::ChatApp &app : apps)
        out << app.id;
    return out;
}

} // namespace

TEST(LinuxHomeChat, TheHostsChatApplicationsInTheirDataFolders)
{
    TempHome home{TempHome::LinuxLayout{}};
    const fixtures::LinuxHomeManifest m = fixtures::generateLinuxHome(home.path(), {});
    struct Case
    {
        const char *language;
        QStringList names;
    } cases[] = {
        {"en", {"Telegram", "Slack", "Discord", "WeChat"}},
        {"zh", {"Telegram", "Slack", "Discord", "微信"}},
    };
    for (const Case &c : cases) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        const QList<ChatCleaner::ChatApp> apps = ChatCleaner::homeApps();
        QStringList names;
        for (const ChatCleaner::ChatApp &app : apps)
            names << app.name;
        EXPECT_EQ(names, c.names) << c.language;
    }
    Defaults::shared().remove(QStringLiteral("language"));

    const QList<ChatCleaner::ChatApp> apps = ChatCleaner::homeApps();
    EXPECT_EQ(ids(apps), (QStringList{"org.telegram.desktop", "slack", "discord", "wechat"}));
    const QStringList roots{home.filePath(".local/share/TelegramDesktop"), home.filePath(".config/Slack"),
                            home.filePath(".config/discord"), home.filePath("Documents/xwechat_files")};
    for (qsizetype i = 0; i < apps.size(); ++i)
        EXPECT_EQ(apps[i].roots.value(0), roots.value(i)) << apps[i].id.toStdString();
    // Telegram's received files are its second root.
    EXPECT_EQ(apps[0].roots, (QStringList{roots[0], home.filePath("Downloads/Telegram Desktop")}));
    for (qsizetype i = 1; i < apps.size(); ++i)
        EXPECT_EQ(apps[i].roots.size(), 1) << apps[i].id.toStdString();
    // Outside requests find the host's applications and the table's alike.
    EXPECT_TRUE(ChatCleaner::app("slack"));
    EXPECT_TRUE(ChatCleaner::app("com.tencent.qq"));

    ASSERT_EQ(m.chatFiles.size(), 3);
    for (const auto &[id, files] : m.chatFiles) {
        const QList<ChatCleaner::ChatFile> found = ChatCleaner::scan(*ChatCleaner::app(id));
        QStringList urls;
        for (const ChatCleaner::ChatFile &file : found) {
            urls << file.url;
            EXPECT_TRUE(file.snapshot.has_value()) << file.url.toStdString();
            EXPECT_EQ(file.type, ChatCleaner::FileType::cache) << file.url.toStdString();
        }
        urls.sort();
        EXPECT_EQ(urls, files) << id.toStdString();
    }
}

// Only the applications whose folders exist are listed; a clean-up takes
// exactly the offered files and leaves settings and databases beside them.
TEST(LinuxHomeChat, OnlyPresentAppsAreListedAndTheCleanUpTakesTheOfferedFiles)
{
    EnglishTexts english;
    TempHome home{TempHome::LinuxLayout{}};
    const fixtures::LinuxHomeManifest m = fixtures::generateLinuxHome(home.path(), {});
    // The files carry today's dates: the clock moves past them.
    ManualClock clock{QDateTime::currentDateTimeUtc().addSecs(60)};
    Clock::install(&clock);

    ChatModel model;
    awaitFinished(model.refreshPresentAppsFuture());
    // No WeChat folder in this home.
    EXPECT_EQ(ids(model.presentApps()), (QStringList{"org.telegram.desktop", "slack", "discord"}));

    const QStringList slackFiles = m.chatFiles.at(1).second;
    model.setOlderThanMonths(0);
    model.selectId(QStringLiteral("slack"));
    awaitFinished(model.lastScan());
    ASSERT_EQ(model.filteredCount(), slackFiles.size());
    FeedbackSpy reported(&model, Feedback::Kind::cleanup);
    awaitFinished(model.clean());
    ASSERT_EQ(reported.size(), 1);
    QStringList removed = reported.first().first().value<RemoveResult>().removed;
    removed.sort();
    EXPECT_EQ(removed, slackFiles);
    for (const QString &file : slackFiles)
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    for (const QString &place : m.protectedPlaces)
        EXPECT_TRUE(QFile::exists(place)) << place.toStdString();
    Clock::install(nullptr);
}

// A Linux home whose own path holds the folder words ("/temp/", "/cache"):
// Telegram's settings and keys stay, only what lies in its cache is offered,
// however the home is named.
TEST(LinuxHomeChat, TheHomesOwnPathNeverMakesAFileACache)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    ASSERT_TRUE(QDir(base.path()).mkpath(QStringLiteral("temp/cache")));
    const bool hadTemporary = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray temporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(base.path() + QStringLiteral("/temp/cache")));
    TempHome home{TempHome::LinuxLayout{}};
    if (hadTemporary)
        qputenv("TMPDIR", temporary);
    else
        qunsetenv("TMPDIR");
    ASSERT_TRUE(home.path().contains(QStringLiteral("/temp/cache/")));

    using ChatCleaner::FileType;
    const QString data = QStringLiteral(".local/share/TelegramDesktop/tdata/");
    const struct
    {
        QString path; // relative to the home
        std::optional<FileType> kind;
    } cases[] = {
        {data + "settingss", std::nullopt},
        {data + "key_datas", std::nullopt},
        {data + "D877F783D5D3EF8C/maps", std::nullopt},
        {data + "user_data/cache/0/ab/blob", FileType::cache},
        {data + "emoji/set_0_picker.webp", FileType::image},
    };
    QMap<QString, std::optional<FileType>> expected;
    for (const auto &c : cases) {
        const QString path = home.makeFile(c.path, 100);
        if (c.kind)
            expected.insert(path, c.kind);
        EXPECT_EQ(ChatCleaner::classify(path), c.kind) << c.path.toStdString();
    }
    // Outside the home the whole path counts.
    EXPECT_EQ(ChatCleaner::classify(QStringLiteral("/var/tmp/x/blob")), FileType::cache);

    const std::optional<ChatCleaner::ChatApp> telegram = ChatCleaner::app(QStringLiteral("org.telegram.desktop"));
    ASSERT_TRUE(telegram);
    QMap<QString, std::optional<FileType>> found;
    for (const ChatCleaner::ChatFile &file : ChatCleaner::scan(*telegram))
        found.insert(file.url, file.type);
    EXPECT_EQ(found, expected);
}

// Telegram Desktop's caches and received files: both caches of each account
// (cache and media_cache) are offered, and the received files are read from
// the downloads folder the desktop names; its settings and keys stay.
TEST(LinuxHomeChat, TelegramsMediaCachesAndReceivedFilesAreOffered)
{
    TempHome home{TempHome::LinuxLayout{}};
    QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOWNLOAD_DIR=\"$HOME/\xe4\xb8\x8b\xe8\xbd\xbd\"\n");
    dirs.close();

    using ChatCleaner::FileType;
    const QString data = QStringLiteral(".local/share/TelegramDesktop/tdata/");
    const QString received = QStringLiteral("下载/Telegram Desktop/");
    const struct
    {
        QString path; // relative to the home
        std::optional<FileType> kind;
    } cases[] = {
        {data + "settingss", std::nullopt},
        {data + "key_datas", std::nullopt},
        {data + "D877F783D5D3EF8C/maps", std::nullopt},
        {data + "user_data/cache/0/ab/blob", FileType::cache},
        {data + "user_data/media_cache/0/cd/blob", FileType::cache},
        {data + "user_data#2/media_cache/1/blob", FileType::cache},
        {data + "user_data/media_cache/0/settings.json", std::nullopt},
        {received + "report.pdf", FileType::file},
        {received + "clip.mp4", FileType::video},
        {received + "notes", std::nullopt},
        {QStringLiteral("下载/elsewhere.mp4"), std::nullopt}, // not Telegram's
    };
    QMap<QString, std::optional<FileType>> expected;
    for (const auto &c : cases) {
        const QString path = home.makeFile(c.path, 100);
        if (c.kind)
            expected.insert(path, c.kind);
    }

    const std::optional<ChatCleaner::ChatApp> telegram = ChatCleaner::app(QStringLiteral("org.telegram.desktop"));
    ASSERT_TRUE(telegram);
    EXPECT_EQ(telegram->roots, (QStringList{home.filePath(".local/share/TelegramDesktop"),
                                            home.filePath(QStringLiteral("下载/Telegram Desktop"))}));
    QMap<QString, std::optional<FileType>> found;
    for (const ChatCleaner::ChatFile &file : ChatCleaner::scan(*telegram))
        found.insert(file.url, file.type);
    EXPECT_EQ(found, expected);
}
