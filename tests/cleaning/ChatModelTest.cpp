/*
 * Drives a chat model through scans, filters and a clean-up, and checks what it lists, counts and
 * removes. A test either gives the model a scanner that returns made-up files, or clears the
 * scanner so that the real walk reads files created in a temporary home. Both ways go through
 * select(), which starts a scan in the background, so a test waits on lastScan() before it reads
 * the results. Ages are measured against the fixture's manual clock, not the system's.
 */
#include "cleaning/ChatModel.h"
#include "CleaningTestSupport.h"
#include "cleaning/CleaningCommands.h"
#include "foundation/Clock.h"
#include "foundation/CommandRegistry.h"
#include "foundation/DeletionEngine.h"
#include "platform/files/FileOps.h"
#include "support/Await.h"
#include "support/FeedbackSpy.h"
#include "support/TempHome.h"

#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using ChatCleaner::ChatFile;
using ChatCleaner::FileType;

namespace {

// The last day of a 31-day month, so that counting back by calendar months can land on a day that
// does not exist.
const QDateTime now(QDate(2026, 5, 31), QTime(12, 0), Qt::UTC);

ChatFile chatFile(const QString &url, FileType type, const QDateTime &date, qint64 size = 4096)
{
    ChatFile f;
    f.id = QUuid::createUuid();
    f.url = url;
    f.type = type;
    f.date = date;
    f.size = size;
    return f;
}

class ChatModelTest : public ::testing::Test
{
protected:
    // The clock is installed by address. TearDown() runs before the fixture's members are
    // destroyed, so passing null there leaves no pointer to a dead clock.
    void SetUp() override { Clock::install(&clock); }
    void TearDown() override
    {
        Clock::install(nullptr);
        // The shared defaults outlive a test, so a delete mode stored by one would otherwise reach
        // the next.
        Defaults::shared().remove(QStringLiteral("deleteMode"));
    }

    // Publishes `files` as the scan result of WeChat.
    void show(const QList<ChatFile> &files)
    {
        model.setScanner([files](const ChatCleaner::ChatApp &) { return files; });
        // Tests call show() repeatedly with the same application, so selecting it again has to
        // start a new scan.
        model.select(wechat);
        awaitFinished(model.lastScan());
        ASSERT_FALSE(model.scanning());
    }

    // Real files of WeChat's container, scanned by the real walk.
    void scanReal(const QStringList &relatives)
    {
        for (const QString &r : relatives)
            home.makeFile("Library/Containers/com.tencent.xinWeChat/Data/Documents/xwechat_files/" + r, 1000);
        // The files carry today's dates: the clock moves past them.
        clock.setNow(QDateTime::currentDateTimeUtc().addSecs(60));
        // An empty function replaces a scanner set earlier and sends the model back to its own
        // walk.
        model.setScanner({});
        model.select(wechat);
        awaitFinished(model.lastScan());
    }

    EnglishTexts english;
    // Members are destroyed in reverse order, so the clock and the home outlive the model that
    // uses them.
    ManualClock clock{now};
    TempHome home;
    ChatModel model;
    const ChatCleaner::ChatApp wechat = *ChatCleaner::app("com.tencent.xinWeChat");
    const ChatCleaner::ChatApp qq = *ChatCleaner::app("com.tencent.qq");
};

TEST_F(ChatModelTest, AgeCutOffInCalendarMonthsIsStrict)
{
    // Three months before 31 May would be 31 February, so the date falls back to 28 February; the
    // time of day stays at noon.
    const QDateTime cutoff = QDateTime(QDate(2026, 2, 28), QTime(12, 0), Qt::UTC);
    struct Case
    {
        int months;
        QDateTime date;
        // A file dated exactly at the cut-off is left out and one a millisecond older is kept.
        // With 0 months the cut-off is now itself: tomorrow's file is out, one a second old is in.
        bool kept;
    } cases[] = {
        {3, cutoff, false},         {3, cutoff.addMSecs(-1), true}, {3, ChatCleaner::distantPast(), true},
        {0, now.addDays(1), false}, {0, now.addSecs(-1), true},
    };
    for (const Case &c : cases) {
        show({chatFile("/x/a.mp4", FileType::video, c.date)});
        model.setOlderThanMonths(c.months);
        EXPECT_EQ(model.filteredFiles().size(), c.kept ? 1 : 0)
            << c.months << " " << c.date.toString(Qt::ISODate).toStdString();
    }
    // The last case left the age at 0 months, so it is set again before the cut-off is read.
    model.setOlderThanMonths(3);
    EXPECT_EQ(model.cutoffDate(), cutoff);
}

TEST_F(ChatModelTest, NoKindsChosenFiltersNothingButStillCounts)
{
    const QDateTime old = now.addYears(-1);
    show({chatFile("/x/a.mp4", FileType::video, old, 8192), chatFile("/x/b.jpg", FileType::image, old)});
    EXPECT_EQ(model.filteredFiles().size(), 1); // video and caches at first
    model.setAllTypes(false);
    EXPECT_TRUE(model.filteredFiles().isEmpty());
    EXPECT_EQ(model.totalSize(), 0);
    // Counts and sizes per type ignore the chosen types, while totalSize() covers only the files
    // that pass the filter.
    EXPECT_EQ(model.countOfType(FileType::video), 1);
    EXPECT_EQ(model.sizeOfType(FileType::video), 8192);
    EXPECT_EQ(model.emptyState().value("title").toString(), QStringLiteral("Pick at least one type above"));
    model.toggleType("image");
    EXPECT_EQ(model.typesList(), QStringList{"image"});
    EXPECT_EQ(model.filteredFiles().size(), 1);
}

TEST_F(ChatModelTest, OnlyTheSelectedAppsScanIsShown)
{
    // Starts with no permits, so the scan of qq blocks in acquire() until the test releases it.
    // That holds only while scans run off the test's thread and side by side.
    QSemaphore qqMayEnd;
    model.setScanner([&qqMayEnd](const ChatCleaner::ChatApp &app) {
        if (app.id == QLatin1String("com.tencent.qq")) {
            qqMayEnd.acquire();
            return QList<ChatFile>{chatFile("/qq/a.mp4", FileType::video, ChatCleaner::distantPast())};
        }
        return QList<ChatFile>{chatFile("/wechat/b.mp4", FileType::video, ChatCleaner::distantPast())};
    });
    model.select(qq);
    // Kept now, because lastScan() refers to the other scan once wechat is selected.
    const QFuture<void> qqScan = model.lastScan();
    EXPECT_TRUE(model.scanning());
    model.select(wechat);
    awaitFinished(model.lastScan());
    // Released only after the wechat scan has ended, so the outdated result arrives last; a model
    // that accepted it would list /qq/a.mp4. Waiting for that scan also keeps the semaphore,
    // captured by reference, alive while it is in use.
    qqMayEnd.release();
    awaitFinished(qqScan);
    ASSERT_EQ(model.files().size(), 1);
    EXPECT_EQ(model.files().first().url, QStringLiteral("/wechat/b.mp4"));
    EXPECT_EQ(model.appId(), wechat.id);
    EXPECT_FALSE(model.scanning());
}

TEST_F(ChatModelTest, SixtyRowsShownAndEveryMatchingFileCleaned)
{
    // One file more than the 60 rows shown, so the remainder text must say 1 while the clean-up
    // must remove 61.
    QStringList names;
    for (int i = 0; i < 61; ++i)
        names << QStringLiteral("cache/f%1.bin").arg(i);
    scanReal(names);
    model.setOlderThanMonths(0);
    ASSERT_EQ(model.files().size(), 61);
    ASSERT_EQ(model.filteredCount(), 61);
    EXPECT_EQ(model.rowsVariant().size(), 60);
    EXPECT_EQ(model.moreText(), QStringLiteral("1 more smaller files will be cleaned too"));
    FeedbackSpy reported(&model, Feedback::Kind::cleanup);
    awaitFinished(model.clean());
    ASSERT_EQ(reported.size(), 1);
    const RemoveResult result = reported.first().first().value<RemoveResult>();
    EXPECT_EQ(result.removed.size(), 61);
    EXPECT_TRUE(model.files().isEmpty());
}

// A file whose name holds line breaks is listed on one line, each break as
// "⏎"; the row keeps the real path to preview and reveal it.
TEST_F(ChatModelTest, ANameWithBreaksIsListedOnOneLine)
{
    // The folder's name holds a break too, but only the last path component is listed. The pair
    // \r\n counts as one break and gives a single mark.
    const QString path = home.filePath("Library/Containers/com.tencent.xinWeChat/Data/Line\nFolder/a\r\nb.mp4");
    show({chatFile(path, FileType::video, now.addYears(-2))});
    const QVariantList rows = model.rowsVariant();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().toMap().value("name").toString(), QStringLiteral("a\u23CEb.mp4"));
    EXPECT_EQ(rows.first().toMap().value("url").toString(), path);
}

TEST_F(ChatModelTest, OnlyRemovedFilesLeaveTheListAndReplacedOnesAreKept)
{
    struct Case
    {
        const char *name;
        const char *deleteMode;
        bool replace; // replaced after the scan (else: its removal is refused)
    } cases[] = {{"refused", "trash", false}, {"replaced", "permanent", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Defaults::shared().setValue(QStringLiteral("deleteMode"), QString::fromLatin1(c.deleteMode));
        scanReal({"cache/keep.bin", "cache/go.bin"});
        model.setOlderThanMonths(0);
        model.setAllTypes(true);
        const QString keep =
            home.filePath("Library/Containers/com.tencent.xinWeChat/Data/Documents/xwechat_files/cache/keep.bin");
        // The new file has the same path but 5000 bytes instead of the 1000 scanned, so it no
        // longer matches what the scan saw.
        if (c.replace) {
            QFile::remove(keep);
            home.makeFile("Library/Containers/com.tencent.xinWeChat/Data/Documents/xwechat_files/cache/keep.bin", 5000);
        } else {
            // The hook fails operations on this one path with EACCES; 0 lets those on go.bin
            // through.
            platform::setFileFaultForTesting([keep](const QString &p) { return p == keep ? EACCES : 0; });
        }
        ASSERT_EQ(model.filteredCount(), 2);
        FeedbackSpy reported(&model, Feedback::Kind::cleanup);
        awaitFinished(model.clean());
        // Cleared before the assertions below, since a failing ASSERT leaves the test at once and
        // the hook would stay set.
        platform::setFileFaultForTesting({});
        ASSERT_EQ(reported.size(), 1);
        const RemoveResult result = reported.first().first().value<RemoveResult>();
        EXPECT_EQ(result.removed.size(), 1);
        ASSERT_EQ(model.files().size(), 1);
        EXPECT_EQ(model.files().first().url, keep);
        EXPECT_TRUE(QFile::exists(keep));
        if (c.replace) {
            ASSERT_EQ(result.skipped.size(), 1);
            EXPECT_EQ(result.skipped.first().second, DeletionEngine::changedText());
        }
        QFile::remove(keep);
    }
}

TEST_F(ChatModelTest, OutsideRequestSelectsByExactIdentifier)
{
    // The program's command on this model (the program registers it on the
    // shared one in the same way), alone in a registry of its own; the
    // router hands it the application named by an outside request.
    CommandRegistry commands;
    ASSERT_TRUE(commands.add(chatSelectionCommand([this]() -> ChatModel & { return model; })));
    model.setScanner([](const ChatCleaner::ChatApp &) { return QList<ChatFile>{}; });
    const struct
    {
        const char *argument;
        // The accepted identifier comes last: once it is selected, the rows expecting an empty
        // appId() could not hold.
        const char *selected;
    } cases[] = {
        {"COM.TENCENT.QQ", ""},
        {"com.example.unknown", ""},
        {"", ""},
        {"com.tencent.qq", "com.tencent.qq"},
    };
    for (const auto &c : cases) {
        // run() is true for refused identifiers as well, so only appId() shows whether one was
        // selected.
        EXPECT_TRUE(commands.run(QStringLiteral("chat.select"), QString::fromLatin1(c.argument)));
        EXPECT_EQ(model.appId(), QString::fromLatin1(c.selected)) << c.argument;
    }
    awaitFinished(model.lastScan());
}

TEST_F(ChatModelTest, OnlyRecentFilesOfferAnyAgeAndCountAsTheyAre)
{
    struct Row
    {
        const char *language;
        QList<ChatFile> files;
        int months;
        const char *title;
        const char *detailStart;
    };
    // Two months before 31 May is 31 March, the date the expected text names.
    const QList<ChatFile> one{chatFile("/x/a.mp4", FileType::video, now.addMonths(-2), 2048)};
    // Dated 21 May and 11 May; the text must name the older, which comes second in the list.
    const QList<ChatFile> two{chatFile("/x/a.mp4", FileType::video, now.addDays(-10), 2048),
                              chatFile("/x/b.mp4", FileType::video, now.addDays(-20), 2048)};
    const Row rows[] = {
        {"en", one, 12, "Nothing older than 12 months", "This file is recent — it is from March 31, 2026. 1 file, "},
        {"en", two, 1, "Nothing older than 1 month",
         "These files are all recent — the oldest is from May 11, 2026. 2 files, "},
        {"zh", one, 12, "没有早于 12 个月的文件", "里的这个文件比较新，是 2026年3月31日"},
        {"zh", two, 1, "没有早于 1 个月的文件", "里的这些文件都比较新，最早一个是 2026年5月11日"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.title);
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(row.language));
        show(row.files);
        model.setOlderThanMonths(row.months);
        EXPECT_TRUE(model.rowsVariant().isEmpty());
        const QVariantMap empty = model.emptyState();
        EXPECT_EQ(empty.value("title").toString(), QString::fromUtf8(row.title));
        // Only a part is compared, as the detail has more text around it, such as the size after
        // the file count.
        EXPECT_TRUE(empty.value("detail").toString().contains(QString::fromUtf8(row.detailStart)))
            << empty.value("detail").toString().toStdString();
        EXPECT_TRUE(empty.value("showAll").toBool());
        model.setOlderThanMonths(0);
        EXPECT_EQ(model.rowsVariant().size(), row.files.size());
    }
    // TearDown() removes only the delete mode, so the language is removed here.
    Defaults::shared().remove(QStringLiteral("language"));
}

} // namespace
