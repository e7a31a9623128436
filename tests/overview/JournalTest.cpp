// The journal notes store, the timeline of notes and clean records, clear-all,
// and the writers of both stores racing each other.
#include "overview/Journal.h"
#include "foundation/CleanHistory.h"
#include "foundation/DataStore.h"
#include "foundation/Defaults.h"
#include "foundation/Telemetry.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

namespace {

// A fixed instant in UTC, so a date that went through the store's JSON compares equal to it in
// whatever time zone the test runs; later dates are derived with addSecs.
const QDateTime kMorning(QDate(2026, 5, 1), QTime(10, 0), Qt::UTC);

// Resets the process-wide pieces around each test: Defaults goes to its memory backend before and
// after, the history memo is dropped, and a telemetry object that doesn't collect is installed for
// the length of the test. The static helpers build records and notes that differ by title and
// date.
class JournalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        CleanHistory::resetMemo();
        // Delivers events still queued for this thread before a test creates its QSignalSpy; a
        // late announcement would otherwise be counted as the test's own.
        QCoreApplication::processEvents();
        Telemetry::install(&telemetry);
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of the fixture, so it has to be withdrawn here,
        // before the fixture is destroyed.
        Telemetry::install(nullptr);
        Defaults::useMemoryBackend();
    }

    Telemetry telemetry{[] {
        Telemetry::Settings s;
        s.collects = false;
        return s;
    }()};

    // The id is left as the default-constructed record has it. ConcurrentWritersLoseNothing finds
    // its records by that id, so it counts on each record having its own.
    static CleanRecord record(const QString &title, const QDateTime &date)
    {
        CleanRecord r;
        r.date = date;
        r.title = title;
        r.bytes = 100;
        r.count = 1;
        return r;
    }
    static JournalEntry note(const QString &title, const QDateTime &date)
    {
        JournalEntry n;
        n.date = date;
        n.title = title;
        n.symbol = QStringLiteral("power");
        return n;
    }
    static QStringList titles(const QList<TimelineItem> &items)
    {
        QStringList out;
        for (const TimelineItem &item : items)
            out << item.title();
        return out;
    }
};

} // namespace

TEST_F(JournalTest, NotesStoreKeeps300AndTheirJsonForm)
{
    // Journal has no signal of its own here: a recorded note is announced through CleanHistory's
    // historyChanged, so that is what the spy listens to.
    QSignalSpy changed(&CleanHistory::shared(), &CleanHistory::historyChanged);
    JournalEntry::record(QStringLiteral("Turned off a startup item"), QStringLiteral("power"), QStringLiteral("Foo"),
                         QStringLiteral("loginItems"), kMorning);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(Journal::load().size(), 1);
    EXPECT_EQ(Journal::load().first().page, QStringLiteral("loginItems"));
    EXPECT_EQ(Journal::load().first().date, kMorning);

    // One note is stored already, so this loop makes 301. The list is newest first and stops at
    // 300: "300" is at the front, and "1" is at the back because "Turned off a startup item" fell
    // out.
    for (int i = 1; i <= 300; ++i)
        JournalEntry::record(QString::number(i), QStringLiteral("power"), {}, std::nullopt, kMorning.addSecs(i));
    const QList<JournalEntry> notes = Journal::load();
    ASSERT_EQ(notes.size(), 300);
    EXPECT_EQ(notes.first().title, QStringLiteral("300"));
    EXPECT_EQ(notes.last().title, QStringLiteral("1")) << "the 301st note drops the oldest";

    // Without a page: no "page" key, and it reads back as absent.
    const QJsonArray stored = QJsonDocument::fromJson(*Journal::store().bytes()).array();
    EXPECT_FALSE(stored.first().toObject().contains(QStringLiteral("page")));
    EXPECT_FALSE(notes.first().page.has_value());
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and says nothing
    // about the order in which toJson inserts them.
    EXPECT_EQ(stored.first().toObject().keys(), (QStringList{"date", "detail", "id", "symbol", "title"}));
}

TEST_F(JournalTest, UnreadableNotesLoadEmptyAndAreKeptAsideBeforeTheNextNote)
{
    struct Case
    {
        const char *name;
        QByteArray stored;
    };
    // Starts from a valid entry and takes one key away, so the missing "symbol" is the sole reason
    // it can't be read.
    QJsonObject lacking = note("x", kMorning).toJson();
    lacking.remove(QStringLiteral("symbol"));
    const Case cases[] = {
        {"an entry lacking \"symbol\"", QJsonDocument(QJsonArray{lacking}).toJson()},
        {"bytes that are not JSON", QByteArray("[{\"id\":")},
        {"a tagged value of another type", QByteArray("{\"string\":\"not data\"}")},
    };
    for (const Case &c : cases) {
        QTemporaryDir folder;
        {
            // The file is in place before the store is pointed at the folder, and the inner block
            // closes it, which flushes the bytes to disk first.
            QFile file(folder.filePath(QStringLiteral("JournalNotes.json")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.stored);
        }
        DataStore::useFolder(folder.path());
        // Lists the folder afresh at each call. A file that can't be opened yields "?", which
        // matches none of the cases, instead of passing for an empty one.
        const auto asides = [&] {
            QList<QByteArray> contents;
            for (const QString &name :
                 QDir(folder.path()).entryList({QStringLiteral("JournalNotes.json.unreadable-*")})) {
                QFile file(folder.filePath(name));
                contents << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
            }
            return contents;
        };
        EXPECT_TRUE(Journal::load().isEmpty()) << c.name;
        JournalEntry::record(QStringLiteral("new"), QStringLiteral("power"), {}, std::nullopt, kMorning);
        // Comparing whole lists checks two things at once: exactly one file was set aside, and it
        // holds the original bytes unchanged.
        EXPECT_EQ(asides(), QList<QByteArray>{c.stored}) << c.name;
        ASSERT_EQ(Journal::load().size(), 1) << c.name;
        // A readable list is simply extended, and reads back after a restart.
        JournalEntry::record(QStringLiteral("newer"), QStringLiteral("power"), {}, std::nullopt, kMorning);
        DataStore::useFolder(folder.path());
        EXPECT_EQ(Journal::load().size(), 2) << c.name;
        // Still one: the second note found a readable list, so nothing more was set aside.
        EXPECT_EQ(asides().size(), 1) << c.name;
        // Leaves the folder before the QTemporaryDir deletes it at the end of this round.
        DataStore::useMemoryBackend();
    }
}

TEST_F(JournalTest, TimelineIsNewestFirstWithRecordsBeforeNotesAtEqualDates)
{
    auto hour = [](int h) { return QDateTime(QDate(2026, 5, 1), QTime(h, 0)); };
    struct Case
    {
        const char *name;
        QList<CleanRecord> records;
        QList<JournalEntry> notes;
        QStringList expected;
    };
    // Each input list is already newest first, as the stores keep them. In "interleaved" the 9:00
    // note lands between the records of 10:00 and 8:00; in the last case four equal dates give
    // both records, then both notes, neither pair swapped.
    const Case cases[] = {
        {"equal dates", {record("record", hour(9))}, {note("note", hour(9))}, {"record", "note"}},
        {"interleaved", {record("r10", hour(10)), record("r8", hour(8))}, {note("n9", hour(9))}, {"r10", "n9", "r8"}},
        {"equal dates keep each store's order",
         {record("a", hour(7)), record("b", hour(7))},
         {note("c", hour(7)), note("d", hour(7))},
         {"a", "b", "c", "d"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(titles(Journal::timeline(c.records, c.notes)), c.expected) << c.name;
}

TEST_F(JournalTest, ClearAllAnnouncesTwiceAndLeavesTheTrashAlone)
{
    TempHome home;
    const QString inTrash = home.makeFile(QStringLiteral(".Trash/a.log"), 10);
    CleanRecord r = record("Clean system junk", kMorning);
    // The pair names the original place and the place in the Trash, so the record being cleared
    // points at a real file, which must still exist at the end.
    r.undo = QList<UndoPair>{{home.filePath(QStringLiteral("Library/Logs/a.log")), inTrash}};
    CleanHistory::save({r});
    JournalEntry::record(QStringLiteral("note"), QStringLiteral("power"), {}, std::nullopt, kMorning);

    // Created after the save and the note, so the two announcements counted come from clearAll
    // alone.
    QSignalSpy changed(&CleanHistory::shared(), &CleanHistory::historyChanged);
    Journal::clearAll();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(CleanHistory::load().isEmpty());
    EXPECT_TRUE(Journal::load().isEmpty());
    // The stored value itself is gone from both stores; an empty list written in its place would
    // still have bytes.
    EXPECT_FALSE(CleanHistory::store().bytes().has_value());
    EXPECT_FALSE(Journal::store().bytes().has_value());
    EXPECT_TRUE(QFile::exists(inTrash));
}

// Both stores rewrite their whole list: without one writer at a time an
// append would overwrite an undo saved meanwhile, and of two notes recorded at
// once one would be lost. Many writers race here; whatever the interleaving,
// nothing may be missing at the end (this holds with or without a race
// detector; one makes the test stricter still).
TEST_F(JournalTest, ConcurrentWritersLoseNothing)
{
    // Appends on a worker while "undo" saves mark records one by one.
    constexpr int appends = 150;
    QList<CleanRecord> base;
    for (int i = 0; i < 40; ++i)
        base.append(record(QStringLiteral("base%1").arg(i), kMorning));
    CleanHistory::save(base);
    std::thread appender([&] {
        for (int i = 0; i < appends; ++i)
            CleanHistory::append(record(QStringLiteral("new%1").arg(i), kMorning.addSecs(i)));
    });
    std::thread undoer([&] {
        for (const CleanRecord &target : base) {
            // The change is made inside modify, on the list it hands over, and records are matched
            // by id because the appender keeps adding to the list meanwhile.
            CleanHistory::modify([&](QList<CleanRecord> &records) {
                for (CleanRecord &r : records) {
                    if (r.id == target.id)
                        r.undone = true;
                }
            });
        }
    });
    appender.join();
    undoer.join();
    const QList<CleanRecord> history = CleanHistory::load();
    ASSERT_EQ(history.size(), appends + base.size());
    // The size alone would miss a lost record made up for by a doubled one. Titles are distinct
    // (base0 to base39, new0 to new149), so 190 different ones prove each is there.
    QSet<QString> seen;
    int undone = 0;
    for (const CleanRecord &r : history) {
        seen.insert(r.title);
        undone += r.undone.value_or(false) ? 1 : 0;
    }
    EXPECT_EQ(seen.size(), appends + base.size());
    EXPECT_EQ(undone, base.size()) << "an append overwrote an undo";

    // Two threads recording notes.
    constexpr int perThread = 120;
    auto recorder = [&](const QString &prefix) {
        for (int i = 0; i < perThread; ++i)
            JournalEntry::record(prefix + QString::number(i), QStringLiteral("power"), {}, std::nullopt, kMorning);
    };
    std::thread a(recorder, QStringLiteral("a"));
    std::thread b(recorder, QStringLiteral("b"));
    a.join();
    b.join();
    // 240 notes stay under the limit of 300, so a smaller number means a lost note and not the
    // trimming of old ones.
    EXPECT_EQ(Journal::load().size(), 2 * perThread);
    QCoreApplication::processEvents(); // the announcements queued for this thread
}
