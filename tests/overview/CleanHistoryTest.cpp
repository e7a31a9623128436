/*
 * Checks the stored list of clean-ups: how it is written, capped, cached and announced, what
 * happens when its file can't be read, and what is worked out from it. Records go in through save
 * or append, or through an attached CleanRecords, and come back newest first from load. The later
 * tests derive figures from them, namely which records still have items in the Trash, how many
 * bytes wait there and how much space was given back for good. The history, settings and telemetry
 * are shared by the whole process, so the fixture resets what it can around each test, and tests
 * that attach or switch folders undo that themselves.
 */
#include "foundation/CleanHistory.h"
#include "foundation/DataStore.h"
#include "foundation/Defaults.h"
#include "foundation/RemoveResult.h"
#include "foundation/Telemetry.h"
#include "overview/FreedSpace.h"
#include "overview/TimelineRows.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// SetUp drains pending events before it installs `telemetry`, so usage events of an earlier test
// can't land in this one's queue and upset the exact counts. TearDown uninstalls it while the
// member is still alive.
class CleanHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        CleanHistory::resetMemo();
        QCoreApplication::processEvents(); // events still on their way from earlier cases
        Telemetry::install(&telemetry);
    }
    void TearDown() override
    {
        Telemetry::install(nullptr);
        Defaults::useMemoryBackend();
    }

    // Collects as the installed program does; sends nothing (no back end).
    Telemetry telemetry{[] {
        Telemetry::Settings s;
        s.collects = true;
        return s;
    }()};

    // Sets neither a schema nor trashedBytes nor undo pairs, so the result reads as an old record
    // deleted for good until a test shapes it. The fixed UTC date keeps it independent of the
    // host.
    static CleanRecord record(const QString &title, qint64 bytes = 1000, qint64 count = 1)
    {
        CleanRecord r;
        r.date = QDateTime(QDate(2026, 5, 1), QTime(10, 0), Qt::UTC);
        r.title = title;
        r.bytes = bytes;
        r.count = count;
        return r;
    }
};

} // namespace

TEST_F(CleanHistoryTest, AppendKeepsTheNewest200AndAnnouncesEachWrite)
{
    QSignalSpy changed(&CleanHistory::shared(), &CleanHistory::historyChanged);
    CleanHistory::append(record("first"));
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(CleanHistory::load().size(), 1);

    QList<CleanRecord> full;
    for (int i = 0; i < 200; ++i)
        full.append(record(QString::number(i)));
    // Saving a full list counts as a write of its own, so the signal count goes from 1 to 2 here
    // and to 3 with the append. The list is newest first, so "0" is the newest of the 200 and
    // "199" the oldest.
    CleanHistory::save(full);
    CleanHistory::append(record("new"));
    const QList<CleanRecord> after = CleanHistory::load();
    ASSERT_EQ(after.size(), 200);
    EXPECT_EQ(after.first().title, "new");
    EXPECT_EQ(after.at(1).title, "0");
    EXPECT_EQ(after.last().title, "198"); // the oldest ("199") dropped off
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(CleanHistoryTest, RepeatedLoadsOfUnchangedBytesDecodeOnce)
{
    // Raw bytes are put straight into the store, so nothing has been decoded yet and the first
    // load has to do it.
    CleanHistory::store().save(QByteArray("[]"));
    CleanHistory::load();
    CleanHistory::load();
    EXPECT_EQ(CleanHistory::decodeCount(), 1);
    CleanHistory::save({record("a")});
    EXPECT_EQ(CleanHistory::load().first().title, "a");
    // Still 1: save leaves the records ready for the next load, so they needn't be decoded again.
    EXPECT_EQ(CleanHistory::decodeCount(), 1);
}

TEST_F(CleanHistoryTest, UnreadableOrForeignFileIsKeptAsideNotOverwritten)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("CleanHistory.json");
    // Describes each file that was set aside by its content. Links are tested first, because
    // opening one would read the file it points at. Sorting makes the result independent of the
    // suffixes in the names; the damaged text starts with "[" and so comes before "link to".
    const auto asides = [&] {
        QStringList contents;
        for (const QFileInfo &entry :
             QDir(folder.path())
                 .entryInfoList({"CleanHistory.json.unreadable-*"}, QDir::AllEntries | QDir::System, QDir::Name)) {
            QFile file(entry.filePath());
            contents << (entry.isSymLink()                ? "link to " + entry.symLinkTarget()
                         : file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                          : "?");
        }
        contents.sort();
        return contents;
    };
    const QByteArray damaged("[{\"id\":\"broken\"");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    // Switching to the folder makes the store read the damaged file. Reading alone gives an empty
    // history; the file is set aside by the time the next write is flushed.
    DataStore::useFolder(folder.path());
    EXPECT_TRUE(CleanHistory::load().isEmpty());
    EXPECT_TRUE(CleanHistory::recordIDsInTrash().isEmpty());
    EXPECT_EQ(CleanHistory::pendingTrashBytes(), 0);

    CleanHistory::append(record("after"));
    // Without the flush, the folder could be examined before the write has reached it.
    CleanHistory::store().flush();
    EXPECT_EQ(asides(), QStringList{QString::fromUtf8(damaged)});
    EXPECT_EQ(CleanHistory::load().size(), 1);

    // A link put at the store's place by something else: set aside, not
    // followed, and the file it points at stays as it was.
    const QString elsewhere = folder.filePath("elsewhere.json");
    ASSERT_TRUE(QFile::remove(path));
    {
        QFile file(elsewhere);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[]");
    }
    // The target holds a valid empty list, so the empty load below would pass even if the link
    // were followed. What tells the cases apart is the set-aside link, the unchanged target and
    // the plain file at `path` afterwards.
    ASSERT_TRUE(QFile::link(elsewhere, path));
    DataStore::useFolder(folder.path());
    EXPECT_TRUE(CleanHistory::load().isEmpty());
    CleanHistory::save({record("x")});
    CleanHistory::store().flush();
    EXPECT_EQ(asides(), (QStringList{QString::fromUtf8(damaged), "link to " + elsewhere}));
    QFile target(elsewhere);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), QByteArray("[]"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());

    // A readable history is simply replaced, and reads back after a restart.
    CleanHistory::save({record("y")});
    // Choosing the same folder again stands for the restart, so "y" must come from the file.
    DataStore::useFolder(folder.path());
    ASSERT_EQ(CleanHistory::load().size(), 1);
    EXPECT_EQ(CleanHistory::load().first().title, "y");
    // Still the two from before: replacing a readable history sets nothing aside.
    EXPECT_EQ(asides().size(), 2);
    // The temporary folder is deleted when the test ends, so the store has to leave it first.
    DataStore::useMemoryBackend();
}

TEST_F(CleanHistoryTest, AppendAnnouncesTheRecordAndQueuesTheUsageEvent)
{
    // The mascot's meal listens to recordAppended for the bytes of each record.
    QSignalSpy appended(&CleanHistory::shared(), &CleanHistory::recordAppended);
    CleanHistory::append(record("a", 1'572'864, 7));
    CleanHistory::append(record("b", -5, 1));
    ASSERT_EQ(appended.size(), 2);
    EXPECT_EQ(appended.at(0).at(0).value<CleanRecord>().bytes, 1'572'864);
    EXPECT_EQ(appended.at(1).at(0).value<CleanRecord>().bytes, -5);
    EXPECT_EQ(CleanHistory::load().first().title, "b"); // stored before the announcement

    QCoreApplication::processEvents(); // the event hops to the main thread
    const QList<Telemetry::Event> events = telemetry.queuedEvents();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events.at(0).name, "clean_done");
    // 1,572,864 bytes are one and a half times 1024 * 1024, and "1" shows that the fraction is
    // dropped, not rounded up. The -5 of the second record is stored and announced as it is but
    // reported as "0".
    EXPECT_EQ(events.at(0).props, (Telemetry::Properties{{"mb", "1"}, {"n", "7"}}));
    EXPECT_EQ(events.at(1).props.value("mb"), "0");
}

TEST_F(CleanHistoryTest, AttachedHistoryStoresEveryWrittenRecordOnce)
{
    CleanRecords &records = CleanRecords::shared();
    CleanHistory::attachTo(records);
    CleanHistory::attachTo(records); // a second attach adds no second copy
    RemoveResult result;
    result.removed = {"/h/a"};
    result.freed = 10;
    // The class name is needed: plain `record` would call the fixture's helper, which only builds
    // a value and writes nothing.
    const std::optional<QUuid> id = CleanRecord::record(result, QStringLiteral("t"));
    CleanHistory::detachFrom(records);
    ASSERT_TRUE(id);
    ASSERT_EQ(CleanHistory::load().size(), 1);
    EXPECT_EQ(CleanHistory::load().first().id, *id);

    // Once detached, a record written the same way no longer reaches the history, so the size
    // stays at 1.
    CleanRecord::record(result, QStringLiteral("after detaching"));
    EXPECT_EQ(CleanHistory::load().size(), 1);
}

TEST_F(CleanHistoryTest, TrashQueriesSampleTheFirst20Pairs)
{
    TempHome home;
    auto trashed = [&](const QString &name, bool exists) {
        const QString path = home.filePath(".Trash/" + name);
        if (exists)
            home.makeFile(".Trash/" + name, 1);
        return UndoPair{home.filePath("Downloads/" + name), path};
    };

    CleanRecord late = record("late", 5000);
    // `undo` is optional and must hold a list before the loop can append to it.
    late.undo = QList<UndoPair>{};
    // Only the 25th pair has a file, beyond the 20 that are looked at, so this record counts as
    // gone from the Trash and its 5000 bytes don't count as pending.
    for (int i = 0; i < 30; ++i)
        late.undo->append(trashed(QStringLiteral("late%1").arg(i), i == 24));

    CleanRecord partly = record("partly", 1000);
    // Three of four items are still there, so the pending size is three quarters of what wasn't
    // purged: (1000 - 200) * 3 / 4 = 600.
    partly.undo = QList<UndoPair>{trashed("p0", true), trashed("p1", true), trashed("p2", true), trashed("p3", false)};
    partly.trashedBytes = 1000;
    partly.purgedBytes = 200;

    CleanRecord noTrashedBytes = partly;
    // A copy takes the id along, and the set of ids compared below could not tell the copies apart
    // without new ones.
    noTrashedBytes.id = QUuid::createUuid();
    noTrashedBytes.trashedBytes.reset(); // falls back to bytes (1000)

    CleanRecord overPurged = partly;
    overPurged.id = QUuid::createUuid();
    overPurged.purgedBytes = 5000;

    CleanRecord undone = partly;
    undone.id = QUuid::createUuid();
    undone.undone = true;

    CleanHistory::save({late, partly, noTrashedBytes, overPurged, undone});
    EXPECT_EQ(CleanHistory::recordIDsInTrash(), (QSet<QUuid>{partly.id, noTrashedBytes.id, overPurged.id}));
    // The third term is the over-purged record: 1000 - 5000 is held at 0, though its id is still
    // listed because its files exist. The undone record is missing from both results.
    EXPECT_EQ(CleanHistory::pendingTrashBytes(), 600 + 600 + 0);
}

// A symbolic link moved to the Trash (a unit's enablement, taken along with
// the unit) is put back by Undo as it is: it counts as still in the Trash,
// whatever it points at, and its record stays undoable.
TEST_F(CleanHistoryTest, ALinkInTheTrashCountsAsThere)
{
    TempHome home;
    const QString file = home.makeFile(".Trash/tool.service", 10);
    const QString link = home.filePath(".Trash/tool 2.service");
    // From inside .Trash the target would be tool.service in the home folder, which doesn't exist.
    // A check that follows links would report this one as missing.
    ASSERT_TRUE(QFile::link("../tool.service", link)); // dangling from inside the Trash
    const UndoPair unitPair{home.filePath(".config/systemd/user/tool.service"), file};
    const UndoPair linkPair{home.filePath(".config/systemd/user/default.target.wants/tool.service"), link};
    struct Case
    {
        const char *name;
        QList<UndoPair> pairs;
        qint64 bytes;
    } cases[] = {
        {"a unit and its link", {unitPair, linkPair}, 1000},
        {"a link alone", {linkPair}, 400},
    };
    // If the link were taken as missing, the first case would give half of its 1000 bytes and the
    // second would give 0 and no id.
    for (const Case &c : cases) {
        CleanRecord r = record(c.name, c.bytes, c.pairs.size());
        r.undo = c.pairs;
        r.trashedBytes = c.bytes;
        CleanHistory::save({r});
        EXPECT_EQ(CleanHistory::recordIDsInTrash(), QSet<QUuid>{r.id}) << c.name;
        EXPECT_EQ(CleanHistory::pendingTrashBytes(), c.bytes) << c.name;
    }
}

// The total given back for good: deletions count, the Trash counts only once
// purged, an undone clean-up counts only what was purged before the undo,
// and old records without the newer fields count bytes with undo pairs as
// trashed.
TEST_F(CleanHistoryTest, TotalFreedCountsOnlySpaceGivenBackForGood)
{
    const QList<UndoPair> onePair = {UndoPair{QStringLiteral("/a"), QStringLiteral("/t/a")}};
    struct Row
    {
        const char *name;
        std::function<void(CleanRecord &)> shape;
        qint64 freed;
    };
    // Each shape changes a fresh 1000-byte record. The freed size is bytes minus trashed plus
    // purged: 1000 - 600 + 200 = 600 for the partly purged one and 1000 - 1000 + 300 = 300 for the
    // undone one. Where more was trashed than removed, the result is held at 0.
    const Row rows[] = {
        {"deleted for good", [](CleanRecord &) {}, 1000},
        {"all trashed",
         [](CleanRecord &r) {
             r.trashedBytes = 1000;
             r.schema = 2;
         },
         0},
        {"trashed, part purged",
         [](CleanRecord &r) {
             r.trashedBytes = 600;
             r.schema = 2;
             r.purgedBytes = 200;
         },
         600},
        {"undone after a purge",
         [](CleanRecord &r) {
             r.trashedBytes = 1000;
             r.schema = 2;
             r.purgedBytes = 300;
             r.undone = true;
         },
         300},
        {"old record with undo pairs", [&](CleanRecord &r) { r.undo = onePair; }, 0},
        {"old record with a zero trashed size", [](CleanRecord &r) { r.trashedBytes = 0; }, 1000},
        {"trashed more than the bytes",
         [](CleanRecord &r) {
             r.trashedBytes = 5000;
             r.schema = 2;
         },
         0},
    };
    qint64 total = 0;
    QList<CleanRecord> records;
    for (const Row &row : rows) {
        CleanRecord r = record(QString::fromLatin1(row.name));
        row.shape(r);
        EXPECT_EQ(TimelineRows::freedBytes(r), row.freed) << row.name;
        total += row.freed;
        records.append(r);
    }
    // Read before anything is saved, so the sum below comes from these rows alone: 1000 + 600 +
    // 300 + 1000 = 2900, the other three adding nothing.
    EXPECT_EQ(FreedSpace::total(), 0);
    CleanHistory::save(records);
    EXPECT_EQ(FreedSpace::total(), total);
}
