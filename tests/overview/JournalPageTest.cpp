// The journal page's rules: rows and their texts, the folding of a day's
// clean-ups, the week tiles, and the page state's Trash refresh.
#include "overview/JournalPage.h"
#include "foundation/CleanHistory.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/FS.h"
#include "foundation/FileSnapshot.h"
#include "overview/JournalDays.h"
#include "overview/TimelineRows.h"
#include "platform/files/FileOps.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {

// A fixed Friday in local time, so that order, time ranges and day labels do not depend on when
// the test runs.
QDateTime at(int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 5, 1), QTime(hour, minute));
}

// Leaves the trashed share, the schema and the undo pairs unset, like a record from before those
// fields. Each record has an id of its own, but copying a record copies the id too.
CleanRecord record(const QString &title, const QDateTime &date, qint64 count = 1)
{
    CleanRecord r;
    r.date = date;
    r.title = title;
    r.bytes = 100;
    r.count = count;
    return r;
}

// Everything it removed lies in the Trash, so nothing of it counts as freed. The paths are made
// up: a test that needs the Trash queries to find the files has to create real ones.
CleanRecord trashedRecord(const QString &title, const QDateTime &date, qint64 count = 1)
{
    CleanRecord r = record(title, date, count);
    r.undo = QList<UndoPair>{{QStringLiteral("/home/u/a"), QStringLiteral("/home/u/.Trash/a")}};
    r.trashedBytes = r.bytes;
    r.schema = CleanRecord::currentSchema;
    return r;
}

// Without a page the note leads nowhere.
JournalEntry note(const QString &title, const QDateTime &date, std::optional<QString> page = std::nullopt)
{
    JournalEntry n;
    n.date = date;
    n.title = title;
    n.detail = QStringLiteral("Foo");
    n.symbol = QStringLiteral("power");
    n.page = std::move(page);
    return n;
}

// The runs of each day as titles, e.g. {{"A", "A"}, {"B"}}.
QList<QList<QStringList>> shape(const QList<JournalDay> &days)
{
    QList<QList<QStringList>> out;
    for (const JournalDay &day : days) {
        QList<QStringList> runs;
        for (const JournalRun &run : day.runs) {
            QStringList titles;
            for (const TimelineItem &item : run.items)
                titles << item.title();
            runs << titles;
        }
        out << runs;
    }
    return out;
}

class JournalPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The empty store comes first and the history's memo is dropped after it, so that no
        // records remembered from an earlier test show up here.
        Defaults::useMemoryBackend();
        CleanHistory::resetMemo();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    }
    // Switches the store once more so that what a test wrote is not left for the next one.
    void TearDown() override { Defaults::useMemoryBackend(); }
};

} // namespace

TEST_F(JournalPageTest, DaysFoldSameTitledRecordsWithNothingInTheTrash)
{
    const CleanRecord a1 = trashedRecord("Clean system junk", at(11));
    const CleanRecord a2 = trashedRecord("Clean system junk", at(10));
    const CleanRecord a3 = trashedRecord("Clean system junk", at(9));
    const CleanRecord b = trashedRecord("B", at(10, 30));
    struct Case
    {
        const char *name;
        QList<TimelineItem> items;
        QSet<QUuid> alive;
        QList<QList<QStringList>> expected;
    };
    const QString junk = QStringLiteral("Clean system junk");
    // Items come newest first. A record still in the Trash stands alone, yet its neighbours fold
    // across it: with a2 alive, a1 and a3 form one run and a2 the other. Likewise a1 and a2 fold
    // across B. A note does not join a run even with the same title, and a run does not reach into
    // another day.
    const Case cases[] = {
        {"three, none in the Trash", {a1, a2, a3}, {}, {{{junk, junk, junk}}}},
        {"one still in the Trash", {a1, a2, a3}, {a2.id}, {{{junk, junk}, {junk}}}},
        {"titles A, B, A", {a1, b, a2}, {}, {{{junk, junk}, {"B"}}}},
        {"a note stands alone", {a1, note(junk, at(10, 30)), a2}, {}, {{{junk, junk}, {junk}}}},
        {"separate days", {a1, trashedRecord(junk, at(9).addDays(-1))}, {}, {{{junk}}, {{junk}}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shape(JournalDays::group(c.items, c.alive)), c.expected) << c.name;

    // An undone record stands alone too, and the run keeps its first item's id.
    CleanRecord undone = a2;
    // A copy of a2, so it carries the same id; only the undone flag sets it apart.
    undone.undone = true;
    const QList<JournalDay> days = JournalDays::group({a1, undone, a3}, {});
    ASSERT_EQ(days.size(), 1);
    ASSERT_EQ(days.first().runs.size(), 2);
    EXPECT_EQ(days.first().runs.first().id(), a1.id);
    EXPECT_EQ(days.first().runs.first().items.size(), 2);

    // "Undoable" keeps only records with files in the Trash.
    const QList<TimelineItem> all{a1, note("n", at(10, 30)), a2, undone};
    // One of four is left. The first record is not in the Trash, the note has no files, and the
    // undone copy is dropped although its id is in the set, which leaves a2. Without the filter
    // all four stay.
    EXPECT_EQ(JournalDays::shown(all, {a2.id, undone.id}, true).size(), 1);
    EXPECT_EQ(JournalDays::shown(all, {}, false).size(), 4);
}

TEST_F(JournalPageTest, FreedBytesAndTheWeekTiles)
{
    struct Case
    {
        const char *name;
        CleanRecord r;
        qint64 freed;
    };
    // With a schema, a trashed share of 0 means what it says: nothing went to the Trash, so all
    // 100 bytes are freed.
    CleanRecord schema2 = record("s", at(9));
    schema2.trashedBytes = 0;
    schema2.schema = 2;
    // The same 0 without a schema is not believed. The undo pairs show that files were moved, so
    // the whole record counts as trashed and nothing as freed.
    CleanRecord legacy = record("l", at(9));
    legacy.trashedBytes = 0;
    legacy.undo = QList<UndoPair>{{"/a", "/t/a"}};
    CleanRecord legacyPlain = record("p", at(9));
    // The undo gives back the trashed 100 bytes except the 5 that were purged before, and those
    // stay freed.
    CleanRecord undone = trashedRecord("u", at(9));
    undone.undone = true;
    undone.purgedBytes = 5;
    // Only the total is raised; the trashed share stays at the 100 set by the helper. So 200 were
    // deleted outright, and with 50 purged from the Trash 250 are freed.
    CleanRecord purged = trashedRecord("x", at(9));
    purged.bytes = 300;
    purged.purgedBytes = 50;
    // The deleted 200 bytes cannot come back, so after the undo they still count along with the 5
    // purged: 205.
    CleanRecord undoneMixed = trashedRecord("m", at(9));
    undoneMixed.bytes = 300;
    undoneMixed.undone = true;
    undoneMixed.purgedBytes = 5;
    // Differs from the plain old record only in the undone flag. An undo implies that the files
    // had been in the Trash, so with no share stored all of it counts as given back.
    CleanRecord undoneLegacy = record("o", at(9));
    undoneLegacy.undone = true;
    const Case cases[] = {
        {"trashedBytes 0 with schema 2", schema2, 100},
        {"trashedBytes 0 without schema, undo present (all trashed)", legacy, 0},
        {"no later fields, nothing to undo (deleted outright)", legacyPlain, 100},
        {"undone, purged 5", undone, 5},
        {"deleted 200, trashed 100 of which 50 purged", purged, 250},
        {"deleted 200, trashed 100 of which 5 purged, undone", undoneMixed, 205},
        {"undone, no trashed share stored (all trashed)", undoneLegacy, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TimelineRows::freedBytes(c.r), c.freed) << c.name;

    const QDateTime now = QDateTime(QDate(2026, 5, 8), QTime(12, 0));
    // The week is 7 × 86400 = 604800 seconds, and its far edge is outside: an entry exactly that
    // old is dropped, one a second younger counts. Notes count as actions too.
    const QList<TimelineItem> week{note("exactly a week", now.addSecs(-604800)),
                                   note("a second younger", now.addSecs(-604799))};
    EXPECT_EQ(JournalDays::actionsThisWeek(week, now), 1);

    CleanRecord undoneToday = trashedRecord("undone", now.addSecs(-60));
    undoneToday.undone = true;
    undoneToday.purgedBytes = 40;
    // Of 160 bytes the trashed 100 came back, so the other 60 stay freed.
    CleanRecord undoneMixedToday = trashedRecord("undone, part deleted", now.addSecs(-90));
    undoneMixedToday.bytes = 160;
    undoneMixedToday.undone = true;
    const QList<TimelineItem> today{undoneToday, undoneMixedToday, record("deleted", now.addSecs(-120))};
    // An undone clean-up is still something that was done, so it counts as an action even where
    // its bytes no longer do.
    EXPECT_EQ(JournalDays::actionsThisWeek(today, now), 3);
    EXPECT_EQ(JournalDays::freedThisWeek(today, now), 100 + 40 + 60)
        << "an undo gives back the trashed share only: purged and deleted bytes stay freed";
}

TEST_F(JournalPageTest, RowTextsAndActionsInBothLanguages)
{
    // The pages a note may open. The journal is among them on purpose: a note leading there still
    // cannot be opened, because that is the page it is shown on.
    const QStringList pages{QStringLiteral("dashboard"), QStringLiteral("journal"), QStringLiteral("loginItems")};
    // Used in two rows, once with its files in the Trash and once without, so the symbol, the text
    // and the undo there depend on that flag alone.
    CleanRecord expired = trashedRecord("Clean system junk", at(9));
    CleanRecord permanent = record("Clean system junk", at(9));
    permanent.trashedBytes = 0;
    permanent.schema = 2;
    CleanRecord undone = trashedRecord("Clean system junk", at(9));
    undone.undone = true;
    CleanRecord purgedAll = record("Clean system junk", at(9)); // a full purge leaves no pairs
    purgedAll.trashedBytes = 100;
    purgedAll.schema = 2;
    // Like the permanent clean-up it has no undo pairs. The stored trashed share of 100 is what
    // tells them apart, so the row speaks of an expired restore and not of a permanent removal.
    purgedAll.purgedBytes = 100;
    struct Case
    {
        const char *name;
        TimelineItem item;
        bool inTrash;
        const char *symbol;
        const char *detailEnd;
        const char *detailEndZh;
        bool open;
        bool undo;
    };
    // In the last row the record is marked undone while the flag still says its files are in the
    // Trash: being undone wins, so the text says restored and no second undo is offered.
    const Case cases[] = {
        {"note with a page", note("n", at(9), QStringLiteral("loginItems")), false, "power", "Log only · Foo",
         "仅记录 · Foo", true, false},
        {"note with an unknown page", note("n", at(9), QStringLiteral("gone")), false, "power", "Log only · Foo",
         "仅记录 · Foo", false, false},
        // The free-up plan's note leads to What Pemmo Did, where it is shown.
        {"note leading to this page", note("n", at(9), QStringLiteral("journal")), false, "power", "Log only · Foo",
         "仅记录 · Foo", false, false},
        {"in the Trash", expired, true, "trash", " · in the Trash, undoable", " · 在废纸篓里，可以撤回", false, true},
        {"files emptied by the user", expired, false, "checkmark.seal", " · Restore expired (not found in Trash)",
         " · 恢复已失效（废纸篓中未找到）", false, false},
        {"deleted from the Trash here", purgedAll, false, "checkmark.seal", " · Restore expired (not found in Trash)",
         " · 恢复已失效（废纸篓中未找到）", false, false},
        {"permanent clean", permanent, false, "checkmark.seal", " · permanently removed", " · 已永久删除", false,
         false},
        {"undone", undone, true, "arrow.uturn.backward", " · restored", " · 已放回原处", false, false},
    };
    for (const Case &c : cases) {
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        EXPECT_EQ(TimelineRows::symbol(c.item, c.inTrash), QString::fromLatin1(c.symbol)) << c.name;
        // Only the end is compared for clean-ups, as the text before it holds figures that are not
        // the point here.
        EXPECT_TRUE(TimelineRows::detail(c.item, c.inTrash).endsWith(QString::fromUtf8(c.detailEnd)))
            << c.name << ": " << TimelineRows::detail(c.item, c.inTrash).toStdString();
        EXPECT_EQ(TimelineRows::canOpen(c.item, pages), c.open) << c.name;
        EXPECT_EQ(TimelineRows::canUndo(c.item, c.inTrash), c.undo) << c.name;
        // isClean() comes first because a note has no record to ask. The undone flag is optional,
        // and an unset one counts as not undone.
        EXPECT_EQ(TimelineRows::undoneTint(c.item), c.item.isClean() && c.item.record().undone.value_or(false));
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
        EXPECT_TRUE(TimelineRows::detail(c.item, c.inTrash).endsWith(QString::fromUtf8(c.detailEndZh))) << c.name;
    }

    // The merged row: counts 10, 5 and 1, newest first.
    const QList<CleanRecord> folded{record("Clean system junk", at(11, 30), 10), record("Clean system junk", at(10), 5),
                                    record("Clean system junk", at(8, 15), 1)};
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    // The title counts the records folded, here 3, while the summary adds up their items: 10 + 5 +
    // 1 = 16.
    EXPECT_EQ(TimelineRows::mergedTitle(folded), QStringLiteral("Clean system junk ×3"));
    EXPECT_TRUE(TimelineRows::mergedSummary(folded).startsWith(QStringLiteral("16 items, ")))
        << TimelineRows::mergedSummary(folded).toStdString();
    // The list runs newest first but the range reads from oldest to newest, joined by an en dash.
    EXPECT_EQ(TimelineRows::mergedTimeRange(folded),
              TimelineRows::timeText(at(8, 15)) + QChar(0x2013) + TimelineRows::timeText(at(11, 30)));
    EXPECT_TRUE(TimelineRows::mergedTimeRange(folded).startsWith(QStringLiteral("8:15")));
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_TRUE(TimelineRows::mergedSummary(folded).startsWith(QStringLiteral("共 16 项，腾出 ")));
    // An empty list has no first or last time, so the range must come back empty.
    EXPECT_TRUE(TimelineRows::mergedTimeRange({}).isEmpty());

    // The second argument is the day taken as today. The same date gives today, one day later
    // makes it yesterday, and three days later the label falls back to weekday and date.
    const QDate day(2026, 5, 1);
    EXPECT_EQ(TimelineRows::dayLabel(day, day), QStringLiteral("今天"));
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    EXPECT_EQ(TimelineRows::dayLabel(day, day.addDays(1)), QStringLiteral("Yesterday"));
    EXPECT_EQ(TimelineRows::dayLabel(day, day.addDays(3)), QStringLiteral("Fri, May 1"));
}

// The Trash queries count a pair only where the deletion engine would act on
// it: an unrelated file that took the name of a trashed item is not it.
TEST_F(JournalPageTest, ATrashNameReusedByAnotherFileIsNotUndoable)
{
    TempHome home;
    // A real file in the temporary home's Trash, since the queries look at the disk and not only
    // at the records.
    const QString trashed = home.makeFile(QStringLiteral(".Trash/report.pdf"), 4000);
    const std::optional<FileSnapshot> moved = FileSnapshot::capture(trashed);
    ASSERT_TRUE(moved);
    CleanRecord r = record("Clean downloads", Clock::shared().now());
    r.bytes = 4000;
    r.trashedBytes = 4000;
    r.schema = 2;
    // The third part of the pair is the identity of the file as it lay in the Trash. It allows a
    // later query to tell this file from another one of the same name.
    r.undo = QList<UndoPair>{{home.filePath(QStringLiteral("Downloads/report.pdf")), trashed, moved->identityText()}};
    CleanRecord legacy = r; // written before identities were kept
    // The copy needs an id of its own, or the set of live records could not show which of the two
    // still counts.
    legacy.id = QUuid::createUuid();
    legacy.undo->first().identity.clear();
    CleanHistory::save({r, legacy});

    JournalPage page;
    // The Trash is queried on a worker, so its figures are read only once no refresh is running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.refreshesRunning() == 0; }, 30000));
    EXPECT_EQ(page.alive(), (QSet<QUuid>{r.id, legacy.id}));
    // Both records name the same file and each adds its own 4000 bytes.
    EXPECT_EQ(page.pendingTrash(), 8000);

    // The item leaves the Trash and another file takes its name.
    // (The new file exists before the old one goes, so it cannot reuse the inode.)
    const QString other = home.makeFile(QStringLiteral(".Trash/report.pdf.new"), 9);
    // The C call replaces an existing target in one step, whereas QFile::rename refuses to
    // overwrite one.
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(trashed).constData()), 0);
    // Makes sure the name really belongs to a different file now; otherwise the checks below would
    // prove nothing.
    ASSERT_NE(FileSnapshot::capture(trashed)->identityText(), moved->identityText());
    page.reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.refreshesRunning() == 0; }, 30000));
    EXPECT_EQ(page.alive(), QSet<QUuid>{legacy.id}) << "only the pair without an identity still counts";
    // The figure comes from the record: the file now under that name holds only 9 bytes.
    EXPECT_EQ(page.pendingTrash(), 4000);
    const QVariantList runs = page.days().first().toMap().value("runs").toList();
    // The page hands out nested maps: days hold runs, and runs hold rows. The first row is the
    // record with the identity, whose file is gone.
    const QVariantMap first = runs.first().toMap().value("rows").toList().first().toMap();
    EXPECT_EQ(first.value("id").toString(), r.id.toString(QUuid::WithoutBraces));
    EXPECT_FALSE(first.value("canUndo").toBool());

    // A pair whose "trashed" place lies outside the Trash never counts.
    r.undo =
        QList<UndoPair>{{home.filePath(QStringLiteral("x")), home.makeFile(QStringLiteral("Documents/secret.txt"), 5)}};
    // Saving replaces the whole history, so the record without an identity no longer counts
    // either. The file named here does exist, which leaves its place as the only reason to reject
    // it.
    CleanHistory::save({r});
    EXPECT_TRUE(CleanHistory::recordIDsInTrash().isEmpty());
    EXPECT_EQ(CleanHistory::pendingTrashBytes(), 0);
}

TEST_F(JournalPageTest, PageReloadsOnHistoryChangesAndShowsOnlyTheNewestRefresh)
{
    // The held refresh keeps a worker of the shared pool busy while the next
    // one runs: two workers even on a machine with one processor.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int workers = pool->maxThreadCount();
    pool->setMaxThreadCount(std::max(workers, 2));
    QSemaphore release; // outlives the page and its workers
    // However the test ends, the held worker goes before the semaphore does.
    const auto letGo = qScopeGuard([&release, pool, workers] {
        release.release(); // one to spare when the test let it go itself
        // The workers finish before the pool gets its old limit back and before the semaphore is
        // destroyed.
        pool->waitForDone(30000);
        pool->setMaxThreadCount(workers);
    });
    JournalPage page;
    // The page starts on an empty history, where the texts must still show zeros.
    EXPECT_TRUE(page.showsNothing());
    EXPECT_FALSE(page.hasItems());
    EXPECT_EQ(page.actionsThisWeekText(), QStringLiteral("0 actions"));
    EXPECT_EQ(page.freedThisWeekText(), QStringLiteral("0 KB"));
    EXPECT_EQ(page.stillUndoableText(), QStringLiteral("0 KB"));

    // A note from another thread reaches the page through the event loop.
    QSignalSpy content(&page, &JournalPage::contentChanged);
    std::thread writer([] {
        JournalEntry::record(QStringLiteral("Ejected a drive"), QStringLiteral("eject"), {}, std::nullopt,
                             Clock::shared().now());
    });
    // The note is recorded by now, but the page lives on this thread and learns of it only when
    // events are processed, hence the wait that follows.
    writer.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.hasItems(); }, 30000));
    EXPECT_EQ(page.actionsThisWeekText(), QStringLiteral("1 action"));

    // An older refresh that answers last does not overwrite a newer one.
    const CleanRecord older = trashedRecord("older", Clock::shared().now());
    const CleanRecord newer = trashedRecord("newer", Clock::shared().now());
    // Refreshes already under way must end before the spy is attached, or their signals would be
    // counted among the two expected below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.refreshesRunning() == 0; }, 30000));
    QSignalSpy refreshed(&page, &JournalPage::trashRefreshed);
    // The query runs on a worker and blocks there until the test releases it. The record is
    // captured by value so that the worker has its own copy; 111 and 222 mark which query
    // answered.
    page.setTrashQuery([&release, older]() {
        release.acquire();
        return JournalPage::TrashState{111, {older.id}};
    });
    page.reload();
    // Replacing the query affects the next refresh only; the one already started keeps the query
    // it was given.
    page.setTrashQuery([newer]() { return JournalPage::TrashState{222, {newer.id}}; });
    page.reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshed.count() == 1; }, 30000));
    EXPECT_EQ(page.pendingTrash(), 222);
    release.release();
    // The late refresh still announces its end, which is how the test knows it has answered. Its
    // 111 and its id must be discarded all the same.
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshed.count() == 2; }, 30000));
    EXPECT_EQ(page.pendingTrash(), 222);
    EXPECT_EQ(page.alive(), QSet<QUuid>{newer.id});

    // The filter with nothing in the Trash: nothing shown.
    page.setOnlyUndoable(true);
    // The set of live records names one that is not in this history, which holds only the note,
    // and a note has no files to undo. So the filter leaves no row, although the history itself is
    // not empty.
    EXPECT_TRUE(page.showsNothing());
    page.setOnlyUndoable(false);
    EXPECT_FALSE(page.showsNothing());
}

// An undo of a row's clean-up shows on the row while it runs (the files may
// take a while to come back from another disk), so the row's Undo cannot be
// pressed again meanwhile; an undo that left part in the Trash counts only
// that part as still undoable, not the whole clean-up.
TEST_F(JournalPageTest, AnUndoShowsOnItsRowAndLeavesOnlyWhatStaysInTheTrashUndoable)
{
    TempHome home;
    const QString back = home.makeFile(QStringLiteral(".Trash/back.cache"), 8192);
    const QString stays = home.makeFile(QStringLiteral(".Trash/stays.cache"), 4096);
    home.makeFile(QStringLiteral("Library/Caches/stays.cache"), 5); // its place is taken: it stays in the Trash
    // The space taken on disk depends on the file system's blocks, so it is measured here and not
    // assumed to equal the lengths written.
    const qint64 backBytes = FS::allocatedSize(back).bytes;
    const qint64 staysBytes = FS::allocatedSize(stays).bytes;
    CleanRecord r = record("Clean system junk", Clock::shared().now(), 2);
    r.bytes = backBytes + staysBytes;
    r.trashedBytes = r.bytes;
    r.schema = CleanRecord::currentSchema;
    r.undo = QList<UndoPair>{{home.filePath(QStringLiteral("Library/Caches/back.cache")), back},
                             {home.filePath(QStringLiteral("Library/Caches/stays.cache")), stays}};
    CleanHistory::save({r});
    // Fetches the row anew on each call, because the page's state changes between looks. The first
    // row will do, as the history holds a single record.
    const auto row = [](const JournalPage &page) {
        const QVariantList runs = page.days().first().toMap().value("runs").toList();
        return runs.first().toMap().value("rows").toList().first().toMap();
    };

    JournalPage page;
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.refreshesRunning() == 0; }, 30000));
    EXPECT_EQ(page.pendingTrash(), backBytes + staysBytes);
    EXPECT_FALSE(row(page).value("undoing").toBool());

    // The undo is held at the file it moves back until the row has been
    // looked at: a quick undo would otherwise end before the look.
    QSemaphore held;
    // Atomic because the hook below sets it on the thread doing the undo while this thread polls
    // it.
    std::atomic<bool> reached{false};
    platform::setFileFaultForTesting([&held, &reached](const QString &path) {
        // The exchange makes only the first touch of this file wait; later ones pass, since the
        // semaphore may not be released for them.
        if (path.endsWith(QLatin1String(".Trash/back.cache")) && !reached.exchange(true))
            held.acquire();
        // Zero means no fault, so the file operation goes on as usual.
        return 0;
    });
    const auto letGo = qScopeGuard([&held] {
        // Frees a worker that may still be waiting, also when the test stops early, and then
        // removes the hook, which refers to locals of this test. A surplus release does no harm.
        held.release();
        platform::setFileFaultForTesting({});
    });
    const QFuture<CleanHistory::RestoreOutcome> undo = CleanHistory::restore(r.id);
    // The flag is set just before the hook blocks, so from here on the undo is under way and
    // cannot end by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reached.load(); }, 30000));
    ASSERT_FALSE(undo.isFinished());
    // The test asks for no reload: the row must show the running undo from the history's own
    // state.
    EXPECT_TRUE(row(page).value("undoing").toBool());
    held.release();
    // Polling keeps this thread's event loop going while the undo ends; blocking on the future
    // would stop it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return undo.isFinished(); }, 30000));
    // Only one of the two files went back. The other one's place holds a different file, which is
    // not overwritten.
    EXPECT_EQ(undo.result().restored, 1);
    EXPECT_FALSE(row(page).value("undoing").toBool());

    ASSERT_TRUE(QTest::qWaitFor([&] { return page.refreshesRunning() == 0; }, 30000));
    // One pair is still in the Trash, so the row offers Undo again, now for that rest.
    EXPECT_TRUE(row(page).value("canUndo").toBool());
    EXPECT_EQ(page.pendingTrash(), staysBytes);
    // The record keeps how much was put back. Taken from the trashed total, that leaves exactly
    // the size of the file that stayed.
    EXPECT_EQ(CleanHistory::find(r.id)->restoredBytes, backBytes);
}
