#include "cleaning/ChatCleaner.h"
#include "cleaning/ChatFileList.h"
#include "foundation/FS.h"
#include "foundation/FileSnapshot.h"
#include "foundation/InstalledAppIndex.h"
#include "foundation/Task.h"
#include "support/DeepTree.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

#include <sys/stat.h>

using ChatCleaner::FileType;

namespace {

struct ClassifyCase
{
    const char *path; // below a chat container's data folder
    std::optional<FileType> kind;
};

// Paths of a Mac home, so that nothing of the test machine's own folders
// (such as /tmp) takes part in the path rules.
const QString data = QStringLiteral("/Users/u/Library/Containers/com.tencent.xinWeChat/Data/");

TEST(ChatCleanerTest, ClassifiesByExtensionThenByFolder)
{
    const ClassifyCase cases[] = {
        {"Library/Caches/x/photo.JPG", FileType::image}, // the extension wins over the cache folder
        {"Library/Caches/x/clip.MOV", FileType::video},
        {"Documents/report.pdf", FileType::file},
        {"cache/msg.sqlite", std::nullopt},
        {"cache/a.db-wal", std::nullopt},
        {"cache/config.json", std::nullopt},
        {"Image/a.dat", FileType::image},
        {"cache/a.dat", FileType::cache},
        {"Files/a.dat", std::nullopt},
        {"video/thumb_12.dat", FileType::image},
        {"tmp/blob", FileType::cache},
        {"Caches/x.bin", FileType::cache},
        {"Temp/y", FileType::cache},
        {"Files/notes", std::nullopt},
    };
    for (const ClassifyCase &c : cases)
        EXPECT_EQ(ChatCleaner::classify(data + QLatin1String(c.path)), c.kind) << c.path;
}

TEST(ChatCleanerTest, AppTableFollowsTheLanguageAndLooksUpByExactIdentifier)
{
    const QList<ChatCleaner::ChatApp> apps = ChatCleaner::apps();
    ASSERT_EQ(apps.size(), 7);
    EXPECT_EQ(apps.first().roots.first(),
              FS::home()
                  + "/Library/Containers/com.tencent.xinWeChat/Data/Library/Application Support/com.tencent.xinWeChat");
    EXPECT_EQ(apps.at(6).roots, QStringList{FS::userLibrary("Group Containers/6N38VWS5BX.ru.keepcoder.Telegram")});
    EXPECT_TRUE(ChatCleaner::app("com.tencent.qq"));
    EXPECT_FALSE(ChatCleaner::app("COM.TENCENT.QQ"));
}

class ChatWalkTest : public ::testing::Test
{
protected:
    // A folder of WeChat's files root.
    QString make(const QString &relative, qint64 bytes)
    {
        return home.makeFile("Library/Containers/com.tencent.xinWeChat/Data/Documents/xwechat_files/" + relative,
                             bytes);
    }
    QStringList names(const QList<ChatCleaner::ChatFile> &files) const
    {
        QStringList out;
        for (const ChatCleaner::ChatFile &f : files)
            out << QFileInfo(f.url).fileName();
        return out;
    }

    TempHome home;
    const ChatCleaner::ChatApp wechat = *ChatCleaner::app("com.tencent.xinWeChat");
};

TEST_F(ChatWalkTest, ListsOfferedRegularFilesLargestFirstWithTheirDiskState)
{
    make("msg/big.mp4", 90000);
    const QString small = make("msg/Image/small.dat", 3000);
    make("msg/photo.JPG", 20000);
    make("db/msg.sqlite", 50000);
    make("msg/empty.png", 0);
    QDir().mkpath(home.filePath("Library/Containers/com.tencent.xinWeChat/Data/Documents/xwechat_files/folder.png"));
    QFile::link(small, home.filePath("Library/Containers/com.tencent.xinWeChat/Data/Documents/xwechat_files/link.png"));
    // A link to a folder outside is not entered.
    home.makeFile("elsewhere/outside.mp4", 4000);
    QFile::link(home.filePath("elsewhere"),
                home.filePath("Library/Containers/com.tencent.xinWeChat/Data/Documents/xwechat_files/away"));

    const QList<ChatCleaner::ChatFile> files = ChatCleaner::scan(wechat);
    EXPECT_EQ(names(files), (QStringList{"big.mp4", "photo.JPG", "small.dat"}));

    const ChatCleaner::ChatFile &last = files.last();
    EXPECT_EQ(last.type, FileType::image);
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(small).constData(), &st), 0);
    EXPECT_EQ(last.size, qint64(st.st_blocks) * 512);
    // The snapshot is the one the deletion engine compares with.
    EXPECT_EQ(last.snapshot, FileSnapshot::capture(small));
    EXPECT_EQ(last.date, FileSnapshot::capture(small)->modified);
    EXPECT_NE(files.at(0).id, files.at(1).id);
}

// Enough folders that the walk shares them out among workers: every offered
// file comes back exactly once, with its own path and size, largest first,
// and the compact list and the page's rows agree. Every row has its own
// identifier (the page selects by it).
TEST_F(ChatWalkTest, AWalkSharedAmongWorkersFindsEveryFileOnce)
{
    QMap<QString, qint64> expected; // path -> bytes on disk
    for (int chat = 0; chat < 40; ++chat) {
        for (int month = 1; month <= 3; ++month) {
            const QString folder = QStringLiteral("msg/attach/%1/2025-0%2/").arg(chat).arg(month);
            for (int i = 0; i < 3; ++i) {
                const QString path = make(folder + QStringLiteral("Img/%1.dat").arg(i), 1 + (chat * 131 + i) % 9000);
                struct stat st;
                ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
                expected.insert(path, qint64(st.st_blocks) * 512);
            }
            make(folder + QStringLiteral("index.db"), 4000); // never offered
        }
    }
    // A sparse file: its bytes on disk are far fewer than its length.
    const QString sparse = make("msg/attach/sparse.mp4", 0);
    {
        QFile file(sparse);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(3 << 20));
        file.write("x");
    }
    struct stat sparseStat;
    ASSERT_EQ(::lstat(QFile::encodeName(sparse).constData(), &sparseStat), 0);
    expected.insert(sparse, qint64(sparseStat.st_blocks) * 512);

    // Off the GUI thread the walk takes helpers from the I/O budget; on it,
    // it walks alone (the rows below).
    const ChatFileList list =
        QtConcurrent::run([roots = wechat.roots] { return ChatCleaner::walkRoots(roots); }).takeResult();
    QMap<QString, qint64> walked;
    QStringList order;
    for (qsizetype i = 0; i < list.size(); ++i) {
        EXPECT_FALSE(walked.contains(QFile::decodeName(list.path(i).c_str())));
        walked.insert(QFile::decodeName(list.path(i).c_str()), list.seen(i).allocated);
        order << QFile::decodeName(list.path(i).c_str());
        if (i > 0) {
            EXPECT_GE(list.seen(i - 1).allocated, list.seen(i).allocated);
        }
    }
    EXPECT_EQ(walked, expected);

    const QList<ChatCleaner::ChatFile> rows = ChatCleaner::scan(wechat);
    QMap<QString, qint64> fromRows;
    QSet<QUuid> ids;
    QStringList rowOrder;
    for (const ChatCleaner::ChatFile &f : rows) {
        rowOrder << f.url;
        fromRows.insert(f.url, f.size);
        ids.insert(f.id);
        EXPECT_EQ(f.type, f.url == sparse ? FileType::video : FileType::image);
        EXPECT_EQ(f.snapshot, FileSnapshot::capture(f.url));
    }
    EXPECT_EQ(fromRows, expected);
    EXPECT_EQ(ids.size(), rows.size());
    // Files of one size keep the order of their folders, however many
    // threads walked them.
    EXPECT_EQ(rowOrder, order);
}

// The walk looks for the folder words of a path once per folder: a word that
// takes in the slash before the name or the name itself still counts, and
// the kinds are those `classify` gives the same paths.
TEST_F(ChatWalkTest, SortsFilesIntoKindsAsClassifyDoes)
{
    const struct
    {
        const char *path;
        std::optional<FileType> kind; // in a home whose own path holds none of the words
    } cases[] = {
        {"plain/imageview.dat", FileType::image}, // "/image" from the slash into the name
        {"plain/img1.dat", FileType::image},
        {"plain/picture.dat", FileType::image},
        {"plain/a_thumb.dat", FileType::image}, // in the name alone
        {"plain/THUMB.DAT", FileType::image},
        {"Image/x.dat", FileType::image},  // in the folder's path
        {"th/umb.dat", std::nullopt},      // a slash breaks a word
        {"thumbs/x.dat", FileType::image}, // in the folder's path, not at its end
        {"plain/cache", FileType::cache},  // "/cache" from the slash into the name
        {"plain/cachefile", FileType::cache},
        {"Cache/deep/x.bin", FileType::cache},
        {"tmp/blob", FileType::cache}, // "/tmp/" takes in the slash after the folder
        {"Temp/blob", FileType::cache},
        {"plain/x.jpg", FileType::image},
        {"Cache/x.db", std::nullopt},
        {"plain/notes.dat", std::nullopt},
        {"plain/notes", std::nullopt},
        {"xtmp/blob", std::nullopt},
    };
    // The temporary folder's own path may hold a word (/tmp/), which would
    // decide for every file: the home goes below the working folder instead
    // when a temporary folder can be made there.
    const bool hadTemporary = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray temporary = qgetenv("TMPDIR");
    if (QFileInfo(QDir::currentPath()).isWritable())
        qputenv("TMPDIR", QFile::encodeName(QDir::currentPath()));
    TempHome plain;
    if (hadTemporary)
        qputenv("TMPDIR", temporary);
    else
        qunsetenv("TMPDIR");
    const bool plainPath = !ChatCleaner::classify(plain.path() + "/x.dat");
    const QString root = "Library/Containers/com.tencent.xinWeChat/Data/Documents/xwechat_files/";
    QMap<QString, std::optional<FileType>> expected; // path -> kind
    for (const auto &c : cases) {
        const QString path = plain.makeFile(root + QLatin1String(c.path), 100);
        const std::optional<FileType> classified = ChatCleaner::classify(path);
        if (c.kind || plainPath) {
            EXPECT_EQ(classified, c.kind) << c.path;
        }
        expected.insert(path, classified);
    }
    QMap<QString, std::optional<FileType>> walked;
    for (const QString &path : expected.keys())
        walked.insert(path, std::nullopt);
    for (const ChatCleaner::ChatFile &f : ChatCleaner::scan(*ChatCleaner::app("com.tencent.xinWeChat"))) {
        EXPECT_TRUE(walked.contains(f.url)) << qPrintable(f.url);
        walked.insert(f.url, f.type);
    }
    EXPECT_EQ(walked, expected);
}

TEST_F(ChatWalkTest, ALinkAnywhereInAContainerPathIsNeverWalked)
{
    // The roots are read from the home of the moment.
    const auto wecom = [] { return *ChatCleaner::app("com.tencent.WeWorkMac"); };
    const QString container = "Library/Containers/com.tencent.WeWorkMac";
    const struct
    {
        const char *name;
        QString link;   // relative to the home
        QString target; // relative to the home
    } cases[] = {
        {"data folder linked to the home", container + "/Data", ""},
        {"container linked to a copy of its layout", container, "decoy"},
        {"documents root linked to Documents", container + "/Data/Documents", "Documents"},
        {"containers folder linked", "Library/Containers", "decoy/Containers"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempHome caseHome;
        caseHome.makeFile("Documents/report.pdf", 5000);
        caseHome.makeFile("decoy/Data/Documents/report.pdf", 5000);
        caseHome.makeFile("decoy/Containers/com.tencent.WeWorkMac/Data/Documents/report.pdf", 5000);
        QDir().mkpath(QFileInfo(caseHome.filePath(c.link)).path());
        QDir().rmdir(caseHome.filePath(c.link)); // an empty folder the home starts with
        ASSERT_TRUE(
            QFile::link(c.target.isEmpty() ? caseHome.path() : caseHome.filePath(c.target), caseHome.filePath(c.link)));
        EXPECT_TRUE(ChatCleaner::scan(wecom()).isEmpty());
    }
    // The same layout without links is walked.
    TempHome plain;
    plain.makeFile(container + "/Data/Documents/report.pdf", 5000);
    EXPECT_EQ(ChatCleaner::scan(wecom()).size(), 1);
}

// A chat folder nested far deeper than the walk may hold folders open, and
// deeper than a small thread's stack holds a walk recursing once per level:
// the files at every depth are found with their paths and sizes, those of a
// deep folder listed after its subfolder too (the walk goes back to it).
TEST_F(ChatWalkTest, FoldersOfAnyDepthAreWalkedToTheBottom)
{
    const QString root = home.filePath("Chats/cache");
    const DeepTreeGuard guard(root);
    const int levels = 20000;
    QMap<std::string, qint64> expected;
    const auto pathAt = [&](int depth, const char *name) {
        std::string path = QFile::encodeName(root).toStdString();
        for (int i = 0; i < depth; ++i)
            path += "/d";
        return path + '/' + name;
    };
    const qint64 bottom = makeDeepTree(root, levels, 5000);
    ASSERT_GT(bottom, 0);
    expected.insert(pathAt(levels, "bottom.bin"), bottom);
    for (const int depth : {3, 500, 5000}) {
        for (const char *name : {"a.jpg", "k.mp4", "q.pdf", "z.dat"}) {
            const qint64 bytes = makeFileInDeepTree(root, depth, name, 6000 + depth);
            ASSERT_GT(bytes, 0);
            expected.insert(pathAt(depth, name), bytes);
        }
    }

    QMap<std::string, qint64> walked;
    QList<ChatCleaner::ChatFile> rows;
    {
        const OpenFileLimit limit(1024);
        ASSERT_TRUE(limit.lowered());
        onThreadWithStack(512 * 1024, [&] {
            const ChatFileList list = ChatCleaner::walkRoots({root});
            for (qsizetype i = 0; i < list.size(); ++i)
                walked.insert(list.path(i), list.seen(i).allocated);
            rows = list.toFiles();
        });
    }
    EXPECT_EQ(walked, expected);
    QMap<std::string, qint64> fromRows;
    for (const ChatCleaner::ChatFile &row : std::as_const(rows))
        fromRows.insert(QFile::encodeName(row.url).toStdString(), row.size);
    EXPECT_EQ(fromRows, expected);
}

TEST_F(ChatWalkTest, MissingRootsGiveNothingAndACancelledTaskStops)
{
    EXPECT_TRUE(ChatCleaner::scan(wechat).isEmpty());
    make("msg/a.mp4", 1000);
    Task::Token token;
    token.cancel();
    Task::Scope scope(token);
    EXPECT_TRUE(ChatCleaner::scan(wechat).isEmpty());
}

TEST_F(ChatWalkTest, PresentWhenInstalledOrWhenARootExists)
{
    const ChatCleaner::ChatApp qq = *ChatCleaner::app("com.tencent.qq");
    const ChatCleaner::ChatApp lark = *ChatCleaner::app("com.bytedance.lark");
    home.makeFile("Applications/QQ.app/Contents/Info.plist");
    QFile plist(home.filePath("Applications/QQ.app/Contents/Info.plist"));
    ASSERT_TRUE(plist.open(QIODevice::WriteOnly));
    plist.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>CFBundleIdentifier</key><string>com.tencent.qq</string></dict></plist>)");
    plist.close();
    home.makeDir("Library/Caches/com.bytedance.lark");
    InstalledAppIndex::reset();
    EXPECT_TRUE(ChatCleaner::isPresent(qq));
    EXPECT_TRUE(ChatCleaner::isPresent(lark));
    EXPECT_FALSE(ChatCleaner::isPresent(wechat));
    InstalledAppIndex::reset();
}

} // namespace
