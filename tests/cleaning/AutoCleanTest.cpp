// The scheduled clean-up: when it is due, what it may clean, where the items
// go, and what the notification says.
#include "cleaning/AutoClean.h"
#include "CleaningTestSupport.h"
#include "JunkModelTestAccess.h"
#include "cleaning/JunkModel.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "foundation/Notifier.h"
#include "support/Await.h"
#include "support/EngineRemoval.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The fixture's clock starts here, and stored dates of earlier runs are given relative to it.
const QDateTime launch(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC);

// The notification lines posted while it lives ("[notify] <title> <body>").
class PostedLines
{
public:
    // The handler is a plain function pointer, so the lambda can capture nothing and the lines go
    // to a static list. That list outlives each object and is emptied here. Messages without the
    // prefix are dropped while the object lives, not passed on to the previous handler.
    PostedLines()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            if (text.startsWith(QLatin1String("[notify]")))
                s_lines << text;
        });
    }
    // Puts the earlier handler back, so two of these objects must end in the reverse order of
    // their creation.
    ~PostedLines() { qInstallMessageHandler(m_previous); }
    const QStringList &lines() const { return s_lines; }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

// Runs the real AutoClean and JunkModel on files in a temporary home, with settings in memory, a
// clock moved by hand and a scan result supplied by the test.
class AutoCleanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        // The notification texts and the record's title are compared in English.
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        Clock::install(&clock);
    }
    // The clock is a member of the fixture, so it is uninstalled before it is destroyed.
    void TearDown() override { Clock::install(nullptr); }

    // A category with one selected folder of real files in the home.
    JunkCategory category(const QString &id, bool review = false, bool alwaysPermanent = false)
    {
        JunkCategory c;
        c.id = id;
        c.title = id;
        c.review = review;
        c.alwaysPermanent = alwaysPermanent;
        // The file gets the same 8192 bytes the item claims, which is where totals such as 2 *
        // 8192 come from.
        const QString path = home.makeFile(QStringLiteral("Library/Caches/") + id + QStringLiteral("/blob"), 8192);
        c.items << junkItem(path, 8192, true);
        return c;
    }

    // Replaces the search of the disk with a fixed answer. The list is captured by value, so it
    // stays valid after the caller's own is gone, and later scans return it again even when its
    // files have been removed.
    void scanGives(const QList<JunkCategory> &categories)
    {
        junk.setCategoryScan([categories] { return categories; });
    }

    // Declaration order matters: autoClean is built from junk and has to come after it, and is
    // then destroyed first.
    TempHome home;
    ManualClock clock{launch};
    JunkModel junk;
    AutoClean autoClean{junk, Notifier::shared()};
};

} // namespace

// The due date is the last run plus the period in days. Without a last run it lies before launch,
// so the first tick cleans. A stored string is not read as a period, and the default of 7 applies.
TEST_F(AutoCleanTest, DueAndPeriod)
{
    struct Case
    {
        const char *name;
        QVariant days;       // "autoCleanDays" as stored; invalid: absent
        QVariant last;       // "lastAutoClean"; invalid: absent
        qint64 expectedDays; // the period nextDue adds
        bool runsAtTick;     // a tick 20 s after launch cleans
    } cases[] = {
        {"first run after launch", QVariant(), QVariant(), 7, true},
        {"a string counts as absent", QStringLiteral("7"), launch.addDays(-3), 7, false},
        {"an integer is the period", 2, launch.addDays(-2), 2, true},
    };
    for (const Case &c : cases) {
        Defaults::useMemoryBackend();
        Defaults &defaults = Defaults::shared();
        defaults.setValue(QStringLiteral("autoCleanEnabled"), true);
        if (c.days.isValid())
            defaults.setValue(QStringLiteral("autoCleanDays"), c.days);
        if (c.last.isValid())
            defaults.setValue(QStringLiteral("lastAutoClean"), c.last);
        // The row before left the clock 20 seconds further on.
        clock.setNow(launch);
        const std::optional<QDateTime> due = AutoClean::nextDue();
        ASSERT_TRUE(due.has_value()) << c.name;
        // In the last row the run was 2 days before launch and the period is 2 × 86400 seconds, so
        // the date falls exactly on launch and the tick after it cleans. In the row before, 7 days
        // from 3 days ago leaves 4 to wait.
        if (c.last.isValid())
            EXPECT_EQ(*due, c.last.toDateTime().addSecs(c.expectedDays * 86400)) << c.name;
        else
            EXPECT_LT(*due, launch) << c.name;

        scanGives({category(QStringLiteral("userCache"))});
        clock.advance(20'000);
        awaitFinished(autoClean.tick());
        // A run stamps the current time as the last run, so equality tells that the tick cleaned;
        // a tick that is not due leaves the older stamp.
        EXPECT_EQ(AutoClean::lastRun() == clock.now(), c.runsAtTick) << c.name;
    }

    // Off, or in safe mode: no date, no run.
    Defaults::shared().setValue(QStringLiteral("autoCleanEnabled"), false);
    EXPECT_FALSE(AutoClean::nextDue().has_value());
    Defaults::shared().setValue(QStringLiteral("autoCleanEnabled"), true);
    Defaults::shared().setValue(QStringLiteral("safeMode"), true);
    // Without a last run the clean-up would be due, so safe mode alone holds this tick back, and
    // the date stays absent.
    Defaults::shared().remove(QStringLiteral("lastAutoClean"));
    awaitFinished(autoClean.tick());
    EXPECT_FALSE(AutoClean::lastRun().has_value());
}

TEST_F(AutoCleanTest, ReviewAndPermanentCategoriesAreNeverCleaned)
{
    // The three categories are chosen by the user's own setting here, and still the review flag or
    // the permanent flag rules them out. The fourth, userCache, has neither flag but is not in the
    // list.
    Defaults::shared().setValue(
        QStringLiteral("autoCleanCategories"),
        QStringList{QStringLiteral("trash"), QStringLiteral("mail"), QStringLiteral("videoEdit")});
    const QList<JunkCategory> scanned = {
        category(QStringLiteral("trash"), true), category(QStringLiteral("mail"), false, true),
        category(QStringLiteral("videoEdit"), true), category(QStringLiteral("userCache"))};
    scanGives(scanned);
    // The plan for the three chosen categories is empty, which shows they are dropped before any
    // removal starts.
    EXPECT_TRUE(AutoClean::plan(scanned.mid(0, 3)).batches.isEmpty());

    QSignalSpy finished(&autoClean, &AutoClean::finished);
    const RemoveResult total = awaitResult(autoClean.run());
    EXPECT_TRUE(total.removed.isEmpty());
    for (const JunkCategory &c : scanned)
        EXPECT_TRUE(QFile::exists(c.items.first().url)) << c.id.toStdString();
    EXPECT_EQ(AutoClean::lastRun(), clock.now()); // an empty run waits a full period too
    EXPECT_EQ(finished.size(), 1);                // and the status is read again
}

TEST_F(AutoCleanTest, AlwaysToTheTrashWithANotification)
{
    // The setting asks for permanent deletion, yet the file must end up in .Trash: a scheduled run
    // does not follow it.
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
    const JunkCategory logs = category(QStringLiteral("logs"));
    scanGives({logs});
    PostedLines posted;
    // History is written only while it is attached to the shared records. It is detached right
    // after the run and before the first ASSERT, which could leave the test early and keep it
    // attached for later ones.
    CleanHistory::attachTo(CleanRecords::shared());
    const RemoveResult total = awaitResult(autoClean.run());
    CleanHistory::detachFrom(CleanRecords::shared());
    EXPECT_EQ(total.removed, QStringList{logs.items.first().url});
    // The total names the run's record: its message offers the undo.
    const QList<CleanRecord> history = CleanHistory::load();
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.first().title, QStringLiteral("Scheduled clean-up"));
    EXPECT_EQ(total.recordID, std::optional<QUuid>(history.first().id));
    EXPECT_FALSE(QFile::exists(logs.items.first().url));
    // One file in the Trash shows the blob was moved there and not just deleted.
    EXPECT_EQ(QDir(home.filePath(QStringLiteral(".Trash"))).entryList(QDir::Files).size(), 1);
    ASSERT_EQ(posted.lines().size(), 1);
    EXPECT_TRUE(posted.lines().first().contains(QStringLiteral("Scheduled clean-up finished Moved ")));
}

// What the scheduled clean-up or another page removed leaves the junk page's
// shown result, so Home's "to clean" figure and the page's counts match the
// disk; items outside what was removed stay, their ticks as they were.
TEST_F(AutoCleanTest, TheShownJunkResultDropsWhatOtherRunsRemoved)
{
    const struct
    {
        const char *name;
        std::function<void(const JunkCategory &logs)> remove;
    } routes[] = {
        {"the scheduled clean-up",
         [this](const JunkCategory &logs) {
             // The scan returns logs alone, so this run has no reason to touch userCache.
             scanGives({logs});
             awaitResult(autoClean.run());
         }},
        {"another page removing the folder above",
         [this](const JunkCategory &) {
             // Removes the folder above the item and not the item's own path, so the junk page has
             // to match by what lies below a removed path.
             trashThroughTheEngine(home.filePath(QStringLiteral("Library/Caches/logs")), QStringLiteral("Space map"));
         }},
    };
    for (const auto &route : routes) {
        SCOPED_TRACE(route.name);
        // Built anew for each route, because the one before has removed the blob.
        const JunkCategory logs = category(QStringLiteral("logs"));
        JunkCategory caches = category(QStringLiteral("userCache"));
        // One unticked item, so that a refresh which ticked everything again would be noticed.
        caches.items.first().selected = false;
        JunkModelTestAccess::setCategories(junk, {logs, caches});
        // The total counts unticked items too: both blobs, 16384 bytes.
        ASSERT_EQ(junk.totalFoundBytes(), 2 * 8192);

        route.remove(logs);
        EXPECT_FALSE(QFile::exists(logs.items.first().url));
        // The emptied category stays in the list with no items, so positions 0 and 1 still mean
        // logs and userCache.
        ASSERT_EQ(junk.categories().size(), 2);
        EXPECT_TRUE(junk.categories().at(0).items.isEmpty());
        ASSERT_EQ(junk.categories().at(1).items.size(), 1);
        EXPECT_FALSE(junk.categories().at(1).items.first().selected);
        EXPECT_EQ(junk.totalFoundBytes(), 8192);
    }
}

// A run that could clean nothing is not silent: the notification says so
// and why, as the clean-up's own message would.
TEST_F(AutoCleanTest, ARunThatCleanedNothingSaysWhy)
{
    const JunkCategory logs = category(QStringLiteral("logs"));
    scanGives({logs});
    // The folder has to be gone before a file can take its name. With a plain file at .Trash there
    // is nowhere to move items, and the run fails while the blob stays in place.
    ASSERT_TRUE(QDir(home.filePath(QStringLiteral(".Trash"))).removeRecursively());
    home.makeFile(QStringLiteral(".Trash"), 1);
    PostedLines posted;
    const RemoveResult total = awaitResult(autoClean.run());
    EXPECT_TRUE(total.removed.isEmpty());
    EXPECT_TRUE(QFile::exists(logs.items.first().url));
    ASSERT_EQ(posted.lines().size(), 1);
    // Compared in full: prefix, title, then the body with the number of failures and their reason.
    EXPECT_EQ(posted.lines().first(), QStringLiteral("[notify] Scheduled clean-up couldn't clean anything "
                                                     "1 item couldn't be cleaned: The Trash (~/.Trash) is not a "
                                                     "folder."));
}

TEST(AutoCleanBody, MainSentenceThenSkipped)
{
    EnglishTexts english;
    // Removed and missing paths are numbered from the same "/x/0", so each missing one is also
    // among the removed. That is why 5 removed and 1 missing read as "4 items".
    const auto result = [](int removed, int missing, int skipped, qint64 freed, qint64 trashedBytes) {
        RemoveResult r;
        for (int i = 0; i < removed; ++i)
            r.removed << QStringLiteral("/x/%1").arg(i);
        for (int i = 0; i < missing; ++i)
            r.missing << QStringLiteral("/x/%1").arg(i);
        for (int i = 0; i < skipped; ++i)
            r.skipped.append({QStringLiteral("/y/%1").arg(i), QStringLiteral("in use")});
        r.freed = freed;
        r.trashedBytes = trashedBytes;
        return r;
    };
    RemoveResult withFailures = result(3, 0, 1, 1'000'000, 1'000'000);
    // The failed list contains the skipped items as well. With two more added it holds 3, of which
    // 1 is reported as skipped and 2 as not cleaned; the reason quoted is the first that is not a
    // skipped item's.
    withFailures.failed = withFailures.skipped;
    withFailures.failed.append({QStringLiteral("/z/0"), QStringLiteral("Permission denied")});
    withFailures.failed.append({QStringLiteral("/z/1"), QStringLiteral("Read-only file system")});
    struct Case
    {
        RemoveResult total;
        // Sizes go through formatBytes, so the test fixes the sentence and not how a number is
        // written. Bytes in the Trash give "Moved"; with none there the text says "Freed".
        QString expected;
    } cases[] = {
        {withFailures, QStringLiteral("Moved ") + formatBytes(1'000'000)
                           + QStringLiteral(" (3 items) to Trash. Space comes back once it's emptied. Skipped 1 (in "
                                            "use or changed). 2 items couldn't be cleaned: Permission denied.")},
        {result(300, 0, 2, 1'000'000, 1'000'000),
         QStringLiteral("Moved ") + formatBytes(1'000'000)
             + QStringLiteral(
                 " (300 items) to Trash. Space comes back once it's emptied. Skipped 2 (in use or changed).")},
        {result(5, 1, 0, 2'000'000, 0),
         QStringLiteral("Freed ") + formatBytes(2'000'000) + QStringLiteral(" from 4 items.")},
        // One is one.
        {result(1, 0, 0, 4096, 4096), QStringLiteral("Moved ") + formatBytes(4096)
                                          + QStringLiteral(" (1 item) to Trash. Space comes back once it's emptied.")},
        {result(2, 1, 0, 4096, 0), QStringLiteral("Freed ") + formatBytes(4096) + QStringLiteral(" from 1 item.")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AutoClean::notificationBody(c.total), c.expected);
}
