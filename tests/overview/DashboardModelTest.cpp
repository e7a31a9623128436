/*
 * Drives a dashboard model over real junk, checkup and security models and checks what it reports:
 * phase, headline, status line, orb, tiles, attention rows, and the signals, files and toasts its
 * actions lead to. The fixture feeds the checkup from promises the test holds, so a test decides
 * when each part ends and then lets the event loop deliver it. Junk state is planted through a
 * test access class instead of being scanned. Language and delete mode sit in the shared defaults,
 * so a test sets them before it reads a text.
 */
#include "overview/DashboardModel.h"
#include "cleaning/JunkModel.h"
#include "cleaning/JunkModelTestAccess.h"
#include "cleaning/JunkReviewSession.h"
#include "foundation/CleanRecord.h"
#include "foundation/Defaults.h"
#include "foundation/FileSnapshot.h"
#include "foundation/Format.h"
#include "overview/CheckupModel.h"
#include "overview/HomeOrbLook.h"
#include "overview/TimelineRows.h"
#include "platform/desktop/Workspace.h"
#include "security/SecurityModel.h"
#include "support/Await.h"
#include "support/TempHome.h"

#include <QAbstractItemModelTester>
#include <QFileInfo>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Keeps one entry for each piece: a piece without "text" gives an empty string and is not skipped,
// so the result also pins how many pieces the line has.
QStringList texts(const QVariantList &line)
{
    QStringList out;
    for (const QVariant &piece : line)
        out << piece.toMap().value(QStringLiteral("text")).toString();
    return out;
}

// The checkup over parts the test ends by hand.
struct Parts
{
    // Held by shared pointer because QPromise cannot be copied, while the starting lambda takes
    // its promise by value; the copy still refers to the promise the test finishes.
    std::shared_ptr<QPromise<void>> clean = std::make_shared<QPromise<void>>();
    std::shared_ptr<QPromise<void>> protection = std::make_shared<QPromise<void>>();
    std::shared_ptr<QPromise<QList<HeavyProcess>>> heavy = std::make_shared<QPromise<QList<HeavyProcess>>>();
    std::shared_ptr<QPromise<int>> count = std::make_shared<QPromise<int>>();

    // The callables capture this object's address, so it must neither move nor die before the
    // checkup that holds them. A promise starts only when its callable runs, and the future handed
    // out shares its state, so finish() in a test body ends that part. One set serves one checkup,
    // as a finished promise does not start again.
    CheckupModel::Modules modules()
    {
        const auto started = [](auto promise) {
            promise->start();
            return promise->future();
        };
        return {[this, started] { return started(clean); }, [this, started] { return started(protection); },
                [this, started] { return started(heavy); }, [this, started] { return started(count); }};
    }
};

// Gives each test its own models. They are constructed before SetUp runs, so they already exist
// when the defaults switch to memory and must read settings when asked for a text.
class DashboardModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        // The expected texts are English, so the language is pinned and not taken from the
        // machine.
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    }
    // The order of these members matters: the checkup's initialiser calls into parts, and the page
    // is built from the three models. Destruction runs backwards, so the page goes before its
    // models and the promises go last.
    Parts parts;
    JunkModel junk;
    CheckupModel checkup{parts.modules()};
    SecurityModel security;
    DashboardModel page{junk, checkup, security};
};

} // namespace

TEST_F(DashboardModelTest, RunningCheckupCountsItsParts)
{
    // Watches the attention model for the whole test. In Warning mode a broken model rule is
    // logged and does not fail the test.
    QAbstractItemModelTester tester(page.attention(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(page.phaseName(), QStringLiteral("idle"));
    EXPECT_EQ(page.headline(), QStringLiteral("Give Your Mac a Checkup"));
    // From idle the tap starts a checkup; the same call further down, while it runs, cancels it.
    page.tapOrb();
    ASSERT_TRUE(checkup.running());
    EXPECT_EQ(page.headline(), QStringLiteral("Checking…"));
    EXPECT_EQ(texts(page.statusLine()), QStringList{QStringLiteral("Click the circle to cancel")});

    // Progress moves in thirds although four parts are running: one finished part is 1/3, shown as
    // 33%, and two are 2/3, rounded up to 67%.
    const struct
    {
        std::function<void()> step;
        QString second;
    } steps[] = {
        {[&] { parts.clean->finish(); }, QStringLiteral("33%")},
        {[&] { parts.protection->finish(); }, QStringLiteral("67%")},
    };
    for (const auto &s : steps) {
        s.step();
        // A finished future is reported through the event loop, so the orb is read only after
        // pending events were handled.
        QCoreApplication::processEvents();
        EXPECT_EQ(page.orbLook().secondLine(), s.second);
    }
    EXPECT_TRUE(page.busy());
    EXPECT_FALSE(page.attentionShown()); // hidden while busy

    // Tapping the orb cancels; the checkup ends once its parts returned.
    page.tapOrb();
    // Both typed promises end without a result added, so the cancelled checkup has to cope with
    // futures that hold no value.
    parts.heavy->finish();
    parts.count->finish();
    // Two passes, so that events posted while the first ones are handled get delivered as well.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(checkup.running());
    // A checkup that ran to its end would not be running either; the cancel time is what tells the
    // two apart.
    EXPECT_TRUE(checkup.cancelledAt().has_value());
}

TEST_F(DashboardModelTest, OrbLooks)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    // The text and the arc treat progress differently. 0.456 reads 46% but is drawn unrounded; 0.0
    // reads 0% yet keeps a sliver of 0.02; 1.3 reads 130% while the arc stops at 1.0. With no
    // progress value there is no percentage and the orb spins instead.
    const struct
    {
        HomeOrbLook look;
        QString second;
        double arc;
        bool spinning;
        QString tint;
    } cases[] = {
        {{HomeOrbLook::busy, 0.456, QStringLiteral("Checking"), {}, false},
         QStringLiteral("46%"),
         0.456,
         false,
         QStringLiteral("clean")},
        {{HomeOrbLook::busy, 0.0, QStringLiteral("Checking"), {}, false},
         QStringLiteral("0%"),
         0.02,
         false,
         QStringLiteral("clean")},
        {{HomeOrbLook::busy, 1.3, QStringLiteral("Checking"), {}, false},
         QStringLiteral("130%"),
         1.0,
         false,
         QStringLiteral("clean")},
        {{HomeOrbLook::busy, std::nullopt, QStringLiteral("Checking"), {}, false},
         QString(),
         0,
         true,
         QStringLiteral("clean")},
        {{HomeOrbLook::done, std::nullopt, {}, QStringLiteral("Freed 1 GB"), true},
         QStringLiteral("Check again"),
         0,
         false,
         QStringLiteral("orange")},
        {{HomeOrbLook::clear, std::nullopt, {}, {}, false},
         QStringLiteral("Check again"),
         0,
         false,
         QStringLiteral("space")},
    };
    for (const auto &c : cases) {
        // The look is checked by its string keys, which the compiler cannot verify. A missing key
        // would read as empty, 0 or false, so the rows with other values are the ones that prove a
        // key is there.
        const QVariantMap drawn = c.look.toVariant();
        EXPECT_EQ(drawn.value(QStringLiteral("secondLine")).toString(), c.second);
        EXPECT_DOUBLE_EQ(drawn.value(QStringLiteral("arc")).toDouble(), c.arc);
        EXPECT_EQ(drawn.value(QStringLiteral("spinning")).toBool(), c.spinning);
        EXPECT_EQ(drawn.value(QStringLiteral("tint")).toString(), c.tint);
    }
    // Both lines are joined into one name with a full-width comma, in English too. The outer
    // parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ((HomeOrbLook{HomeOrbLook::busy, 0.456, QStringLiteral("Checking"), {}, false}).accessibleName(),
              QStringLiteral("Checking，46%"));
}

TEST_F(DashboardModelTest, CleaningLineFollowsTheDeleteMode)
{
    // Only the state is set; no removal runs, so the page can be asked about cleaning without
    // touching files.
    JunkModelTestAccess::setCleaning(junk, true);
    const struct
    {
        const char *mode;
        QString line;
    } cases[] = {
        {"trash", QStringLiteral("Moving to Trash — can be undone")},
        {"permanent", QStringLiteral("Deleting for good — can't be undone")},
    };
    for (const auto &c : cases) {
        // The mode changes while the cleaning state stands, and the page is not told, so the line
        // has to be worked out from the setting on each read.
        Defaults::shared().setValue(QStringLiteral("deleteMode"), QString::fromLatin1(c.mode));
        EXPECT_EQ(page.phaseName(), QStringLiteral("cleaning"));
        EXPECT_EQ(texts(page.statusLine()), QStringList{c.line}) << c.mode;
    }
    // The mode is still "permanent" from the last row, so the Chinese text expected is the one for
    // permanent deletion.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_EQ(texts(page.statusLine()), QStringList{QStringLiteral("正在永久删除，无法撤销")});
}

// What the assistant is told of the last checkup counts the items the plan
// deletes for good, so its to-do line promises no undo that cannot be had.
TEST_F(DashboardModelTest, TheAssistantsCheckupCountsWhatGoesForGood)
{
    // Two selected items of 1000 bytes each give the 2 items and 2000 bytes expected below. Their
    // paths are made up, so the figures must come from the items and not from the disk.
    JunkCategory routine;
    routine.id = QStringLiteral("userCache");
    for (const char *name : {"/c/a", "/c/b"}) {
        FileItem item;
        item.url = QString::fromLatin1(name);
        item.size = 1000;
        item.selected = true;
        routine.items << item;
    }
    JunkModelTestAccess::setCategories(junk, {routine});
    // The categories were planted without a scan, so the mark that one took place is set by hand.
    JunkModelTestAccess::setScannedOnce(junk, true);
    // The plan is the same in both rows. Only the mode differs: with "trash" none of the two items
    // goes for good, with "permanent" both do.
    const struct
    {
        const char *mode;
        int permanent;
    } cases[] = {{"trash", 0}, {"permanent", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        Defaults::shared().setValue(QStringLiteral("deleteMode"), QString::fromLatin1(c.mode));
        const AssistantFacts::Checkup facts = page.assistantCheckup();
        EXPECT_TRUE(facts.hasResults);
        EXPECT_EQ(facts.junkItems, 2);
        EXPECT_EQ(facts.junkBytes, 2000);
        EXPECT_EQ(facts.permanentItems, c.permanent);
    }
    // The defaults are shared by the process, so the mode is taken out again once the test is done
    // with it.
    Defaults::shared().remove(QStringLiteral("deleteMode"));
}

TEST_F(DashboardModelTest, UndoLinkOnlyWhenSomethingWentToTheTrash)
{
    JunkModelTestAccess::setScannedOnce(junk, true);
    JunkModelTestAccess::setLastFreed(junk, 2'000'000'000);
    // The number is the trashed share in bytes. Three bytes are enough to offer Undo; with zero
    // the separator goes too and only the link to the cleaned items stays.
    const struct
    {
        qint64 trashed;
        QStringList line;
    } cases[] = {
        {3, {QStringLiteral("Undo"), QStringLiteral("·"), QStringLiteral("What was cleaned")}},
        {0, {QStringLiteral("What was cleaned")}},
    };
    for (const auto &c : cases) {
        JunkModelTestAccess::setLastClean(junk, QUuid::createUuid(), c.trashed, RemoveResult{});
        EXPECT_EQ(page.phaseName(), QStringLiteral("cleaned"));
        EXPECT_EQ(page.headline(), QStringLiteral("All Fresh"));
        EXPECT_EQ(texts(page.statusLine()), c.line) << c.trashed;
    }
    // The last row left a trashed share of zero, so all 2,000,000,000 bytes count as freed, shown
    // in decimal units.
    EXPECT_EQ(page.orbLook().mainLine(), QStringLiteral("Freed 2 GB"));
    // A new checkup from the orb forgets the result.
    page.tapOrb();
    EXPECT_FALSE(junk.lastFreed().has_value());
    EXPECT_EQ(page.headline(), QStringLiteral("Checking…"));
}

// Clean from Home shows the list before anything goes, also when every
// selected item is routine; nothing is cleaned until it is confirmed.
TEST_F(DashboardModelTest, CleanShowsTheListFirstAndCleansNothingUntilConfirmed)
{
    TempHome home;
    const QString cache = home.makeFile(QStringLiteral("Library/Caches/com.example.app/blob"), 4096);
    JunkCategory routine;
    routine.id = QStringLiteral("userCache");
    FileItem item;
    item.url = cache;
    // The item describes a real file with a snapshot taken from it, so it agrees with the disk
    // when the review looks into it.
    item.snapshot = FileSnapshot::capture(cache);
    item.size = 4096;
    item.selected = true;
    routine.items = {item};
    JunkModelTestAccess::setCategories(junk, {routine});
    JunkModelTestAccess::setScannedOnce(junk, true);
    ASSERT_EQ(page.phaseName(), QStringLiteral("results"));
    // The plan does not ask for a review by itself, so the one that appears after the tap comes
    // from the page's own rule.
    ASSERT_FALSE(junk.planNeedsReview());

    page.tapOrb();
    ASSERT_NE(page.review(), nullptr);
    EXPECT_FALSE(junk.cleaning());
    EXPECT_TRUE(QFileInfo::exists(cache));
    // The review checks its items after it opens. Its lists are read only once that has ended, and
    // the wait keeps the event loop running meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.review()->checking(); }, 30000));
    EXPECT_EQ(page.review()->trashList().size(), 1);
    // Cancelling drops the list and leaves the file.
    emit page.review()->cancelled();
    EXPECT_EQ(page.review(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(cache));
    EXPECT_FALSE(junk.cleaning());
}

// The orb after a clean-up and the journal's row of the same run tell one
// figure: what left the disk is freed, what went to the Trash is not (yet).
TEST_F(DashboardModelTest, FreedFigureAgreesWithTheJournal)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    // What counts as freed is removed minus trashed: 82.3 MB less 72.3 MB leaves 10 MB. When
    // everything went to the Trash nothing is freed, and the line names the trashed amount instead
    // of a zero.
    const struct
    {
        const char *name;
        qint64 removed;
        qint64 trashed;
        QString line;
    } cases[] = {
        {"deleted for good", 82'300'000, 0, QStringLiteral("Freed 82.3 MB")},
        {"all to the Trash", 82'300'000, 82'300'000, QStringLiteral("82.3 MB to Trash")},
        {"some of each", 82'300'000, 72'300'000, QStringLiteral("Freed 10 MB")},
        {"nothing", 0, 0, QStringLiteral("Freed 0 KB")},
    };
    JunkModelTestAccess::setScannedOnce(junk, true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // This takes the whole amount removed, the trashed share included; the share is handed
        // over separately on the next line.
        JunkModelTestAccess::setLastFreed(junk, c.removed);
        JunkModelTestAccess::setLastClean(junk, QUuid::createUuid(), c.trashed, RemoveResult{});
        ASSERT_EQ(page.phaseName(), QStringLiteral("cleaned"));
        EXPECT_EQ(page.orbLook().mainLine(), c.line);

        // Builds the journal's record of the same run. The schema is set because without it a
        // trashed share of 0 can mean that the field was not stored, which would change the freed
        // figure.
        CleanRecord record;
        record.bytes = c.removed;
        record.trashedBytes = c.trashed;
        record.schema = CleanRecord::currentSchema;
        if (c.trashed > 0)
            record.undo = QList<UndoPair>{{QStringLiteral("/a"), QStringLiteral("/t/a")}};
        const qint64 journalFreed = TimelineRows::freedBytes(record);
        // With everything in the Trash the orb speaks of the Trash, so there is no freed figure to
        // compare. The row with zero removed and zero trashed is still compared, as "Freed 0 KB".
        if (journalFreed >= 1 || c.trashed < 1)
            EXPECT_EQ(page.orbLook().mainLine(), QStringLiteral("Freed ") + formatBytes(journalFreed));
    }

    // The run undone: the page forgets it, and the orb no longer claims it.
    const QUuid id = QUuid::createUuid();
    JunkModelTestAccess::setLastFreed(junk, 82'300'000);
    JunkModelTestAccess::setLastClean(junk, id, 82'300'000, RemoveResult{});
    // The id must be that of the last clean-up for the page to drop its result. Nothing moves on
    // disk here; the models are only told of the undo.
    junk.recordRestored(id);
    EXPECT_FALSE(junk.lastFreed().has_value());
    EXPECT_NE(page.phaseName(), QStringLiteral("cleaned"));
}

TEST_F(DashboardModelTest, StatusTilesAndAttentionActions)
{
    // The first figure is the free space: (250 − 15) / 250 gives the 94% used expected below, as 6
    // of 8 gives 75% for memory.
    page.setDisk(15'000'000'000LL, 250'000'000'000LL);
    page.setMemory(6, 8);
    page.setHasFDA(true);
    page.setMemoryPressure(MemoryPressure::warning);
    const QVariantList tiles = page.tiles();
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_EQ(tiles[0].toMap().value(QStringLiteral("value")).toString(), QStringLiteral("Not checked"));
    EXPECT_EQ(tiles[1].toMap().value(QStringLiteral("value")).toString(), QStringLiteral("Memory Elevated"));
    EXPECT_EQ(tiles[1].toMap().value(QStringLiteral("label")).toString(), QStringLiteral("75% used"));
    EXPECT_EQ(tiles[1].toMap().value(QStringLiteral("tone")).toString(), QStringLiteral("orange"));
    EXPECT_EQ(tiles[2].toMap().value(QStringLiteral("label")).toString(), QStringLiteral("Free · 94% used"));
    EXPECT_EQ(tiles[2].toMap().value(QStringLiteral("tone")).toString(), QStringLiteral("orange"));

    // A single row also shows that neither the raised memory pressure nor the first tile's
    // unchecked state adds one.
    ASSERT_EQ(page.attention()->rowCount(), 1);
    EXPECT_EQ(page.attention()->items().first().id, QStringLiteral("freeUp"));
    // The spies are attached after the setters, so they count only what the action raises.
    QSignalSpy navigate(&page, &DashboardModel::navigateRequested);
    QSignalSpy ask(&page, &DashboardModel::askRequested);
    // The argument is the row in the attention list. This action raises two signals: one opens the
    // assistant, the other hands it the request.
    page.performAttention(0);
    ASSERT_EQ(navigate.count(), 1);
    EXPECT_EQ(navigate.first().first().toString(), QStringLiteral("assistant"));
    ASSERT_EQ(ask.count(), 1);
    EXPECT_EQ(ask.first().first().toString(), QStringLiteral("Free up 20 GB"));

    // With a total of zero there is no share to work out, so the tile falls back to a dash and a
    // label without a percentage.
    page.setDisk(0, 0);
    EXPECT_EQ(page.tiles()[2].toMap().value(QStringLiteral("value")).toString(), QStringLiteral("—"));
    EXPECT_EQ(page.tiles()[2].toMap().value(QStringLiteral("label")).toString(), QStringLiteral("Free Space"));
}

namespace {

// Keeps what would have been opened.
class RecordingWorkspace : public platform::Workspace
{
public:
    // Installing puts this object in place for the whole process, and the destructor takes it out
    // again, so the pointer does not outlast the object. It installs null, not an earlier
    // workspace, so these do not nest.
    RecordingWorkspace() { install(this); }
    ~RecordingWorkspace() override { install(nullptr); }
    // Returning true reports the file as opened, which keeps the page off the toast it shows when
    // opening fails.
    bool openURL(const QUrl &url) const override
    {
        opened << url;
        return true;
    }
    // Mutable because openURL is const in the interface and still has to record its call.
    mutable QList<QUrl> opened;
};

} // namespace

TEST_F(DashboardModelTest, ActionsReachTheirTargets)
{
    TempHome home;
    RecordingWorkspace workspace;
    QSignalSpy navigate(&page, &DashboardModel::navigateRequested);
    QSignalSpy permissions(&page, &DashboardModel::permissionsRequested);
    QSignalSpy release(&page, &DashboardModel::releaseRequested);
    using A = HomeAttention::Action;

    // This action does two things: it sets the junk model's focus and asks to go to the junk page.
    // That is why four actions give two navigations.
    page.perform({A::junkFocus, QStringLiteral("review")});
    EXPECT_EQ(junk.focus(), QStringLiteral("review"));
    page.perform({A::page, QStringLiteral("loginItems")});
    page.perform(A{A::permissions, {}});
    page.perform(A{A::release, {}});
    ASSERT_EQ(navigate.count(), 2);
    EXPECT_EQ(navigate.at(0).first().toString(), QStringLiteral("junk"));
    EXPECT_EQ(navigate.at(1).first().toString(), QStringLiteral("loginItems"));
    EXPECT_EQ(permissions.count(), 1);
    EXPECT_EQ(release.count(), 1);

    // The crash action opens the system's report, else our own log.
    const struct
    {
        std::optional<QString> report;
        QString opened;
    } cases[] = {
        {QStringLiteral("/tmp/Vesk-2026-12-17.ips"), QStringLiteral("/tmp/Vesk-2026-12-17.ips")},
        {std::nullopt, home.filePath(QStringLiteral("Library/Logs/Dravelin/stability.log"))},
    };
    for (const auto &c : cases) {
        page.setCrash(OverviewFacts::Crash{true, false, c.report});
        page.perform(A{A::crashLog, {}});
        ASSERT_FALSE(workspace.opened.isEmpty());
        // The list grows from row to row, so the latest entry is compared. No events are processed
        // in between, so the opening must happen within perform().
        EXPECT_EQ(workspace.opened.last().toLocalFile(), c.opened);
    }
}

// On a Linux home the log the crash tile opens is the one the program
// writes, in its log folder under the XDG data folder.
TEST_F(DashboardModelTest, ViewLogOnALinuxHomeOpensTheWrittenLog)
{
    // The layout is asked for explicitly, so the Linux path is checked whatever system the test
    // runs on.
    TempHome home{TempHome::LinuxLayout{}};
    RecordingWorkspace workspace;
    page.setCrash(OverviewFacts::Crash{true, false, std::nullopt});
    page.perform(HomeAttention::Action{HomeAttention::Action::crashLog, {}});
    ASSERT_EQ(workspace.opened.size(), 1);
    EXPECT_EQ(workspace.opened.first().toLocalFile(),
              home.filePath(QStringLiteral(".local/share/Vesk/Logs/Dravelin/stability.log")));
}

// Where nothing opens the log, View log answers with a toast that says why:
// the log is not written yet, or no program here shows it; both name it.
TEST_F(DashboardModelTest, ViewLogThatCannotOpenSaysWhy)
{
    TempHome home;
    // Refuses every URL, which sends the page down the path that answers with a toast.
    struct NoViewer : platform::Workspace
    {
        bool openURL(const QUrl &) const override { return false; }
    } workspace;
    platform::Workspace::install(&workspace);
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    // This file exists and the log below does not; that difference alone decides which title the
    // toast carries.
    const QString written = home.makeFile(QStringLiteral("Library/Logs/DiagnosticReports/Vesk-1.ips"), 10);
    const QString missing = home.filePath(QStringLiteral("Library/Logs/Dravelin/stability.log"));
    const struct
    {
        std::optional<QString> report;
        QString path;
        QString title;
    } cases[] = {
        {written, written, QStringLiteral("Can't open it on this computer")},
        {std::nullopt, missing, QStringLiteral("Nothing to open yet")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A new spy for each row, so its first signal belongs to that row.
        QSignalSpy toasts(&page, &DashboardModel::toastRequested);
        page.setCrash(OverviewFacts::Crash{true, false, c.report});
        page.perform(HomeAttention::Action{HomeAttention::Action::crashLog, {}});
        // The toast may come during perform() or later. The count is looked at first, because
        // wait() only notices signals that arrive after it is called.
        ASSERT_TRUE(toasts.count() > 0 || toasts.wait(10000));
        const Toast toast = toasts.first().first().value<Toast>();
        EXPECT_EQ(toast.title, c.title);
        EXPECT_TRUE(toast.detail.contains(c.path));
    }
    // The workspace is a local of this test, so it must not stay installed once the test returns.
    platform::Workspace::install(nullptr);
    Defaults::shared().remove(QStringLiteral("language"));
}
