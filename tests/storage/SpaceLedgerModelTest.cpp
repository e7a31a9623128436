/*
 * Exercises the model that records, stores and schedules space snapshots, from the JSON form up to
 * the daily job. The fixture replaces the settings, clock, home folder, volume figures and disk
 * access flag, so a capture gives known results and time moves only when a test moves it. Captures
 * run asynchronously: a test has to wait for the returned future, or for capturing() to turn
 * false, before it looks at the snapshots or the file. Much of the replaced state is shared by the
 * whole process, which is why it is put back after each test. The measuring tests call the static
 * functions directly and compare them with real files of known size.
 */
#include "storage/SpaceLedgerModel.h"
#include "storage/StorageSettings.h"

#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/DirectoryIOBudget.h"
#include "foundation/FS.h"
#include "platform/system/DailyScheduler.h"
#include "support/Await.h"
#include "support/FakeSystemStatus.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using Status = FS::Measurement::Status;
constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kDay = 86400;

// Local noon of a fixed day, so that "the same calendar day" holds in any
// time zone the tests run in.
QDateTime localNoon(int day = 10)
{
    return QDateTime(QDate(2026, 3, day), QTime(12, 0), Qt::LocalTime).toUTC();
}

// The volume total is fixed at 1000 MiB, far from the fixture's 500 GB, so a snapshot made here is
// easy to tell from a captured one.
SpaceSnapshot snapshotAt(const QDateTime &date, qint64 free = 100 * kMiB, QList<SpaceSnapshot::Folder> folders = {})
{
    return SpaceSnapshot{date, free, 1000 * kMiB, folders};
}

class SpaceLedgerStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the first setValue, so the language and the later switch changes go to
        // memory and not to the user's stored settings.
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        Clock::install(&clock);
        // The flag is process-wide, so its value is read before it is overwritten and TearDown can
        // put it back.
        hadFullDiskAccess = FS::hasFullDiskAccess();
        FS::setHasFullDiskAccess(true);
        volumes.figures.ok = true;
        volumes.figures.total = 500'000'000'000;
        // The figure a capture is expected to record as free space. The plain available figure is
        // set only by the test that compares the two.
        volumes.figures.availableForImportantUsage = 120'000'000'000;
    }
    void TearDown() override
    {
        // The installed clock is a member of this fixture, so the pointer must be withdrawn before
        // the member is destroyed.
        Clock::install(nullptr);
        FS::setHasFullDiskAccess(hadFullDiskAccess);
        // The daily job test lowers the shared power level to minimal, and a level left there
        // would defer work in tests that run later.
        DirectoryIOBudget::shared().update(PowerLevel::normal, false);
        Defaults::useMemoryBackend();
    }

    // Opening a file does not create its folders, so they are made first. An ASSERT in a helper
    // leaves only the helper, so the calling test goes on after a failure here.
    void writeLedger(const QByteArray &data)
    {
        QDir().mkpath(QFileInfo(SpaceLedgerModel::filePath()).absolutePath());
        QFile file(SpaceLedgerModel::filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    // A file that cannot be opened reads as empty bytes, the same as an empty file.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A ledger that is absent or does not decode comes back as an empty list, so a test that
    // expects entries fails instead of crashing.
    static QList<SpaceSnapshot> onDisk()
    {
        return SpaceSnapshot::decodeList(readFile(SpaceLedgerModel::filePath())).value_or(QList<SpaceSnapshot>{});
    }

    TempHome home;
    // Starts at local noon, which leaves twelve hours or so on both sides before the calendar day
    // changes.
    ManualClock clock{localNoon()};
    FakeVolumes volumes;
    bool hadFullDiskAccess = false;
};

} // namespace

// ---- The file -----------------------------------------------------------------

TEST_F(SpaceLedgerStoreTest, TheFileIsACompactArrayWithEveryKeyAndFractionalSeconds)
{
    // The 250 milliseconds must survive as the fraction .25 of a date kept in seconds. A quarter
    // has an exact binary form, so the comparison below does not suffer from rounding.
    SpaceSnapshot snapshot = snapshotAt(QDateTime::fromMSecsSinceEpoch(1'760'000'000'250, Qt::UTC), 7, {});
    snapshot.folders.append(
        {QStringLiteral("/h/Downloads"), 30 * kMiB, {{QStringLiteral("big.iso"), 25 * kMiB}}, false});
    const QByteArray data = SpaceSnapshot::encodeList({snapshot});

    EXPECT_FALSE(data.contains('\n'));
    const QJsonArray array = QJsonDocument::fromJson(data).array();
    ASSERT_EQ(array.size(), 1);
    const QJsonObject object = array.at(0).toObject();
    // QJsonObject returns its keys sorted, so this checks which keys exist and not the order they
    // were written in.
    EXPECT_EQ(object.keys(), (QStringList{"date", "folders", "free", "total"}));
    EXPECT_DOUBLE_EQ(object.value("date").toDouble(), 1'760'000'000.25);
    const QJsonObject folder = object.value("folders").toArray().at(0).toObject();
    EXPECT_EQ(folder.keys(), (QStringList{"bytes", "children", "complete", "path"}));
    EXPECT_EQ(folder.value("children").toObject().value("big.iso").toInteger(), 25 * kMiB);

    // Equality covers the fraction of a second, the child sizes and a false "complete", so nothing
    // may be lost on the way out and back.
    EXPECT_EQ(SpaceSnapshot::decodeList(data), QList<SpaceSnapshot>{snapshot});
}

TEST_F(SpaceLedgerStoreTest, ReadingNeedsEveryKeyAndIgnoresOthers)
{
    // Left without its closing brace on purpose: the first row closes it at once, and the second
    // adds an unknown key before closing it.
    const char *complete = R"({"path":"/p","bytes":5,"children":{"a":1},"complete":true)";
    // One missing key or wrong type rejects the whole list, not just the entry it is in. That
    // includes a missing "complete" inside a folder and a byte count with a fraction.
    const struct
    {
        const char *name;
        QByteArray json;
        bool reads;
    } rows[] = {
        {"all keys", QByteArray(R"([{"date":1.5,"free":1,"total":2,"folders":[)") + complete + "}]}]", true},
        {"extra keys", QByteArray(R"([{"date":1.5,"free":1,"total":2,"v":3,"folders":[)") + complete + R"(,"x":0}]}])",
         true},
        {"no complete", R"([{"date":1.5,"free":1,"total":2,"folders":[{"path":"/p","bytes":5,"children":{}}]}])",
         false},
        {"no date", R"([{"free":1,"total":2,"folders":[]}])", false},
        {"no folders", R"([{"date":1,"free":1,"total":2}])", false},
        {"fractional bytes", R"([{"date":1,"free":1.5,"total":2,"folders":[]}])", false},
        {"not an array", R"({"date":1})", false},
        {"not JSON", "garbage", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const auto decoded = SpaceSnapshot::decodeList(row.json);
        EXPECT_EQ(decoded.has_value(), row.reads);
        // Both rows that decode use the folder fragment above, so the first snapshot and its
        // folder exist here.
        if (decoded) {
            EXPECT_EQ(decoded->at(0).folders.at(0).children.value("a"), 1);
        }
    }
}

TEST_F(SpaceLedgerStoreTest, LoadKeepsTheFileOrderAndHappensOnce)
{
    // The newer date comes first on purpose, so a load that sorted the list would show.
    const QList<SpaceSnapshot> stored{snapshotAt(localNoon(8)), snapshotAt(localNoon(5))};
    writeLedger(SpaceSnapshot::encodeList(stored));
    SpaceLedgerModel model;
    QSignalSpy loaded(&model, &SpaceLedgerModel::loadedChanged);
    model.load();
    EXPECT_TRUE(model.loaded());
    EXPECT_EQ(model.snapshots(), stored);

    // The file now holds an empty list, but the second load() neither reads it nor signals again.
    // Once loaded, the model's own list is the one that counts.
    writeLedger("[]");
    model.load();
    EXPECT_EQ(model.snapshots(), stored);
    EXPECT_EQ(loaded.count(), 1);
}

// ---- Pruning ------------------------------------------------------------------

TEST_F(SpaceLedgerStoreTest, PruneKeepsTheLatestOfEachDayWithin120DaysSorted)
{
    // The zone decides where one day ends and the next begins. With UTC given and now at noon, the
    // snapshots of one and two hours ago are at 11:00 and 10:00 of the same day in any host zone.
    const QTimeZone utc = QTimeZone::utc();
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    const auto at = [&](qint64 secondsBefore) { return snapshotAt(now.addSecs(-secondsBefore)); };
    // The age limit is inclusive: 120 days is 10,368,000 seconds, and one second more removes the
    // snapshot. A date three days ahead has a negative age, so it stays and sorts last.
    const struct
    {
        const char *name;
        QList<SpaceSnapshot> in;
        QList<SpaceSnapshot> out;
    } rows[] = {
        {"two in a day keep the later", {at(3600), at(7200)}, {at(3600)}},
        {"one per day, oldest first", {at(0), at(2 * kDay), at(kDay)}, {at(2 * kDay), at(kDay), at(0)}},
        {"exactly 120 days stays", {at(120 * kDay), at(0)}, {at(120 * kDay), at(0)}},
        {"a second more goes", {at(120 * kDay + 1), at(0)}, {at(0)}},
        {"the future stays", {at(-3 * kDay), at(0)}, {at(0), at(-3 * kDay)}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SpaceLedgerModel::prune(row.in, now, utc), row.out);
    }
    // Equal dates in a day: the one met first stays.
    SpaceSnapshot first = at(60), second = at(60);
    // The free figures differ only so that the two snapshots can be told apart, as their dates are
    // the same.
    first.free = 1;
    second.free = 2;
    EXPECT_EQ(SpaceLedgerModel::prune({first, second}, now, utc), QList<SpaceSnapshot>{first});
}

// ---- Capture ------------------------------------------------------------------

TEST_F(SpaceLedgerStoreTest, TwoCapturesInADayLeaveTheLaterOnDiskAndInMemory)
{
    home.makeFile("Downloads/a.bin", 4096);
    SpaceLedgerModel model;
    clock.setNow(localNoon().addSecs(-2 * 3600)); // 10:00
    // The first argument forces the capture; without it, one is skipped while the newest snapshot
    // is younger than the interval given.
    awaitFinished(model.capture(true, SpaceLedgerModel::pageInterval));
    ASSERT_EQ(model.snapshots().size(), 1);
    EXPECT_EQ(model.snapshots().at(0).date, clock.now());
    EXPECT_EQ(model.snapshots().at(0).free, 120'000'000'000);
    EXPECT_EQ(model.snapshots().at(0).total, 500'000'000'000);

    clock.setNow(localNoon().addSecs(8 * 3600));                          // 20:00
    awaitFinished(model.capture(false, SpaceLedgerModel::dailyInterval)); // too young: skipped
    ASSERT_EQ(model.snapshots().size(), 1);
    // Forced, so the age of the first snapshot does not matter. Both fall on the same local day,
    // so pruning replaces the 10:00 one and the count stays at 1.
    awaitFinished(model.capture(true, SpaceLedgerModel::pageInterval));
    ASSERT_EQ(model.snapshots().size(), 1);
    EXPECT_EQ(model.snapshots().at(0).date, clock.now());
    EXPECT_EQ(onDisk(), model.snapshots());
    EXPECT_FALSE(model.capturing());
}

TEST_F(SpaceLedgerStoreTest, OldSnapshotsGoAtTheNextCaptureNotAtLoad)
{
    // One entry is a day past the 120-day limit and the other is from yesterday, old enough for an
    // unforced capture to go ahead.
    const QList<SpaceSnapshot> stored{snapshotAt(clock.now().addSecs(-121 * kDay)),
                                      snapshotAt(clock.now().addSecs(-kDay))};
    writeLedger(SpaceSnapshot::encodeList(stored));
    SpaceLedgerModel model;
    model.load();
    EXPECT_EQ(model.snapshots(), stored);

    // The capture adds its own snapshot and prunes before storing, which leaves yesterday's and
    // the new one.
    awaitFinished(model.capture(false, SpaceLedgerModel::pageInterval));
    ASSERT_EQ(model.snapshots().size(), 2);
    EXPECT_EQ(model.snapshots().at(0), stored.at(1));
    EXPECT_EQ(model.snapshots().at(1).date, clock.now());
}

TEST_F(SpaceLedgerStoreTest, AFutureDatedSnapshotBlocksUnforcedCaptures)
{
    writeLedger(SpaceSnapshot::encodeList({snapshotAt(clock.now().addSecs(2 * kDay))}));
    SpaceLedgerModel model;
    // The age is now minus the newest date, here minus two days, which is below the interval, so
    // the capture is skipped. No load() was called before: capture reads the stored ledger itself.
    awaitFinished(model.capture(false, SpaceLedgerModel::pageInterval));
    EXPECT_EQ(model.snapshots().size(), 1);
    EXPECT_FALSE(model.capturing());

    // Forcing bypasses the age check, and pruning keeps a future date, so both snapshots remain.
    awaitFinished(model.capture(true, SpaceLedgerModel::pageInterval));
    EXPECT_EQ(model.snapshots().size(), 2);
}

TEST_F(SpaceLedgerStoreTest, ACaptureWhileOneRunsReturnsAtOnce)
{
    SpaceLedgerModel model;
    QSignalSpy capturing(&model, &SpaceLedgerModel::capturingChanged);
    const QFuture<void> first = model.capture(true, 0);
    // The flag is already set when capture() returns, before the work is done. That is what lets
    // the next call see that one is running.
    EXPECT_TRUE(model.capturing());
    const QFuture<void> second = model.capture(true, 0);
    // The second call gets a finished future instead of joining the first, so its caller must not
    // take it to mean that a new snapshot exists.
    EXPECT_TRUE(second.isFinished());
    awaitFinished(first);
    EXPECT_EQ(model.snapshots().size(), 1);
    // One signal for the start and one for the end; the refused call adds none.
    EXPECT_EQ(capturing.count(), 2);
}

TEST_F(SpaceLedgerStoreTest, AnUnreadableLedgerIsKeptAsideBeforeTheFirstWrite)
{
    const QString path = SpaceLedgerModel::filePath();
    // The second round starts again with a damaged ledger while the copy from the first is still
    // there, so a new name has to be found and the old copy must not be overwritten.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // The round number makes the two damaged texts differ, so each copy can be matched to its
        // round.
        const QByteArray damaged = "[{\"date\": broken " + QByteArray::number(round);
        writeLedger(damaged);
        SpaceLedgerModel model;
        model.load();
        EXPECT_TRUE(model.loaded());
        EXPECT_TRUE(model.snapshots().isEmpty());
        EXPECT_EQ(readFile(path), damaged); // loading leaves the file alone

        awaitFinished(model.capture(true, 0));
        // The damaged content contributed no snapshots, so the new ledger holds just the one
        // captured now.
        EXPECT_EQ(onDisk().size(), 1);
        const QString aside = round == 1 ? path + ".unreadable" : path + ".unreadable.2";
        EXPECT_EQ(readFile(aside), damaged);

        // Later writes replace the new ledger only.
        clock.advance(kDay * 1000);
        // A day has passed, so pruning keeps both snapshots. The ledger being replaced is now
        // readable and needs no copy, so the next free name stays unused.
        awaitFinished(model.capture(true, 0));
        EXPECT_EQ(onDisk().size(), 2);
        EXPECT_FALSE(QFile::exists(path + ".unreadable." + QString::number(round + 1)));
    }
}

TEST_F(SpaceLedgerStoreTest, ARecordThatCannotBeWrittenIsStillPublished)
{
    // A file where the ledger's folder should be.
    home.makeFile("Library/Application Support/Vesk", 10);
    SpaceLedgerModel model;
    // The ledger's folder cannot be created because a file has its name. The failed write must
    // neither lose the snapshot in memory nor leave capturing() true, which would turn away later
    // captures.
    awaitFinished(model.capture(true, 0));
    EXPECT_EQ(model.snapshots().size(), 1);
    EXPECT_FALSE(model.capturing());
}

// ---- Measuring ----------------------------------------------------------------

TEST_F(SpaceLedgerStoreTest, ChildrenAreListedFrom20MiBAndPartialReadsMakeARootIncomplete)
{
    const auto m = [](qint64 bytes, Status status = Status::complete) {
        FS::Measurement measured;
        measured.bytes = bytes;
        measured.status = status;
        return measured;
    };
    // 20 MiB is 20,971,520 bytes. A child one byte smaller is not listed but still counts in the
    // sum, 41,943,039. A child that vanished during the walk leaves the root complete, while
    // partial, unreadable and cancelled ones do not. A cancelled walk makes it incomplete even if
    // the children it reached were fine.
    const struct
    {
        const char *name;
        QList<std::pair<QString, FS::Measurement>> children;
        bool cancelled;
        qint64 bytes;
        QStringList listed;
        bool complete;
    } rows[] = {
        {"exactly 20 MiB is listed", {{"a", m(20'971'520)}, {"b", m(20'971'519)}}, false, 41'943'039, {"a"}, true},
        {"a vanished child still complete", {{"a", m(0, Status::missing)}, {"b", m(5)}}, false, 5, {}, true},
        {"partial", {{"a", m(30 * kMiB, Status::partial)}}, false, 30 * kMiB, {"a"}, false},
        {"unreadable", {{"a", m(0, Status::unreadable)}}, false, 0, {}, false},
        {"cancelled child", {{"a", m(1, Status::cancelled)}}, false, 1, {}, false},
        {"cancelled walk", {{"a", m(1)}}, true, 1, {}, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The result is worked out from the measurements passed in, so /r need not exist.
        const SpaceSnapshot::Folder folder = SpaceLedgerModel::folderFromChildren("/r", row.children, row.cancelled);
        EXPECT_EQ(folder.bytes, row.bytes);
        EXPECT_EQ(folder.children.keys(), row.listed);
        EXPECT_EQ(folder.complete, row.complete);
    }
}

TEST_F(SpaceLedgerStoreTest, SnapshotRecordsTheFreeSpaceTheVolumeReports)
{
    // A host without a separate figure for important use (as this one) still
    // has free space: the snapshot records the plain available space then.
    const struct
    {
        const char *name;
        bool ok;
        std::optional<qint64> important;
        std::optional<qint64> available;
        qint64 free;
    } rows[] = {
        {"both figures", true, 40'000'000'000, 34'000'000'000, 40'000'000'000},
        {"only the available space", true, std::nullopt, 34'000'000'000, 34'000'000'000},
        {"no figure", true, std::nullopt, std::nullopt, 0},
        {"volume not asked", false, std::nullopt, 34'000'000'000, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        volumes.figures.ok = row.ok;
        volumes.figures.availableForImportantUsage = row.important;
        volumes.figures.available = row.available;
        // An empty list of roots skips the folder walk and leaves just the volume figures.
        EXPECT_EQ(SpaceLedgerModel::measureSnapshot({}, clock.now()).free, row.free);
    }
}

TEST_F(SpaceLedgerStoreTest, WithoutFullDiskAccessTheSandboxRowsAreZeroAndIncomplete)
{
    // Both sandbox folders really hold 64 KiB, so their zero below comes from the missing access
    // and not from empty folders.
    for (const char *folder :
         {"Documents", "Library/Containers/com.x", "Library/Group Containers/g.x", "Library/Caches/c"})
        home.makeFile(QString::fromLatin1(folder) + "/data.bin", 64 * 1024);
    home.makeFile("Documents/.hidden", 8192);
    home.makeDir("Music"); // empty: the root itself is measured
    FS::setHasFullDiskAccess(false);

    // States the precondition: without a Movies folder in the new home, the check for an absent
    // entry further down has something to show.
    ASSERT_FALSE(QFileInfo::exists(home.filePath("Movies")));
    const SpaceSnapshot snapshot = SpaceLedgerModel::measureSnapshot(SpaceLedger::roots(), clock.now());
    // Roots that do not exist have no entry; the others follow the table's order.
    QStringList expected;
    // Built from the table and the disk instead of a fixed list, because a root outside the home,
    // such as /Applications, may or may not exist on the host.
    for (const SpaceLedger::Root &root : SpaceLedger::roots()) {
        if (QFileInfo::exists(root.path))
            expected << root.path;
    }
    QStringList paths;
    for (const auto &entry : snapshot.folders)
        paths << entry.path;
    EXPECT_EQ(paths, expected);
    // A root that does not exist gives no entry at all, unlike the sandbox roots below, which have
    // an entry with 0 bytes that is marked incomplete.
    EXPECT_FALSE(snapshot.folder(home.filePath("Movies")));
    for (const char *sandbox : {"/Library/Containers", "/Library/Group Containers"}) {
        const auto entry = snapshot.folder(home.path() + sandbox);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->bytes, 0);
        EXPECT_TRUE(entry->children.isEmpty());
        EXPECT_FALSE(entry->complete);
    }
    const auto documents = snapshot.folder(home.path() + "/Documents");
    // A lower bound, because space is allocated in whole blocks: 65,536 + 8,192 = 73,728 bytes,
    // which is reached only if the hidden file is included.
    EXPECT_GE(documents->bytes, 64 * 1024 + 8192); // hidden items count
    EXPECT_TRUE(documents->complete);
    EXPECT_TRUE(snapshot.folder(home.path() + "/Music")->complete);
    EXPECT_EQ(snapshot.free, 120'000'000'000);
}

TEST_F(SpaceLedgerStoreTest, TheRootsTableFollowsTheLanguage)
{
    const QList<SpaceLedger::Root> english = SpaceLedger::roots();
    // Stops the test if the table has another length, since the rows below index it up to 14.
    ASSERT_EQ(english.size(), 15);
    // Titles are settled when roots() is called, so the list fetched earlier keeps its English
    // titles and both can be compared afterwards.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    const QList<SpaceLedger::Root> chinese = SpaceLedger::roots();
    const struct
    {
        int row;
        const char *path;
        const char *en;
        const char *zh;
        bool personal;
    } rows[] = {
        {0, "~/Desktop", "Desktop", "桌面", true},
        {5, "~/Pictures", "Pictures", "图片", true},
        {6, "~/Library/Mobile Documents", "iCloud Drive (downloaded)", "iCloud 云盘（存在本机的部分）", false},
        {9, "~/Library/Containers", "App Sandbox Data", "App 的沙盒数据", false},
        {14, "/Applications", "Applications", "应用程序", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path);
        // The tilde stands for the temporary home. /Applications has none and is compared as it
        // is.
        EXPECT_EQ(english.at(row.row).path, QString::fromUtf8(row.path).replace("~", home.path()));
        EXPECT_EQ(english.at(row.row).title, QString::fromUtf8(row.en));
        EXPECT_EQ(chinese.at(row.row).title, QString::fromUtf8(row.zh));
        EXPECT_EQ(english.at(row.row).personal, row.personal);
    }
}

// A Linux home is measured in its own folders: its videos folder and its
// cache, data, configuration, Flatpak and state folders; the Trash inside the
// data folder is not counted.
TEST_F(SpaceLedgerStoreTest, ALinuxHomeIsMeasuredInItsOwnFolders)
{
    // Takes over from the fixture's home for this test, so roots() and the paths below refer to
    // the Linux layout.
    TempHome linuxHome{TempHome::LinuxLayout{}};
    const struct
    {
        const char *file;
        const char *root;
        const char *en;
        const char *zh;
    } rows[] = {
        {"Videos/holiday.mkv", "Videos", "Videos", "视频"},
        {"下载/setup.bin", "下载", "Downloads", "下载"}, // as user-dirs.dirs names it
        {".cache/app/blob", ".cache", "App Caches", "应用缓存"},
        {".local/share/app/data", ".local/share", "Application Support", "应用支持文件"},
        {".config/app/settings", ".config", "App Settings", "应用设置"},
        {".var/app/org.example.App/data", ".var/app", "App Sandbox Data", "App 的沙盒数据"},
        {".local/state/app/log", ".local/state", "Logs", "日志"},
    };
    for (const auto &row : rows)
        linuxHome.makeFile(QString::fromUtf8(row.file), 21 * kMiB);
    // If the Trash were counted, .local/share would come to at least 61 MiB and break the 22 MiB
    // limit checked below.
    linuxHome.makeFile(".local/share/Trash/files/old.iso", 40 * kMiB);
    {
        QFile dirs(linuxHome.filePath(".config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        // Opening for writing emptied the file, so this is its only line. Videos has no entry and
        // must be found under its default name.
        dirs.write("XDG_DOWNLOAD_DIR=\"$HOME/下载\"\n");
    }

    const QList<SpaceLedger::Root> english = SpaceLedger::roots();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    const QList<SpaceLedger::Root> chinese = SpaceLedger::roots();
    const SpaceSnapshot snapshot = SpaceLedgerModel::measureSnapshot(english, clock.now());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.root);
        const QString path = linuxHome.filePath(QString::fromUtf8(row.root));
        // Finds the row by path, as its position is not known beforehand. The same position is
        // then used in the Chinese list, which works because the language changes the titles and
        // not the order.
        const auto at = std::find_if(english.cbegin(), english.cend(),
                                     [&path](const SpaceLedger::Root &root) { return root.path == path; });
        ASSERT_NE(at, english.cend());
        EXPECT_EQ(at->title, QString::fromUtf8(row.en));
        EXPECT_EQ(chinese.at(at - english.cbegin()).title, QString::fromUtf8(row.zh));
        const auto folder = snapshot.folder(path);
        ASSERT_TRUE(folder);
        EXPECT_GE(folder->bytes, 21 * kMiB);
        // The upper limit shows that nothing else was added to the root; the 1 MiB of room is for
        // the folders themselves and for block rounding.
        EXPECT_LT(folder->bytes, 22 * kMiB);
        EXPECT_TRUE(folder->complete);
    }
    // The loop above ends the test if .local/share has no entry, so the dereference is only
    // reached with one present.
    EXPECT_FALSE(snapshot.folder(linuxHome.filePath(".local/share"))->children.contains(QStringLiteral("Trash")));
    for (const SpaceLedger::Root &root : english)
        EXPECT_FALSE(root.path.contains(QStringLiteral("/Library"))) << root.path.toStdString();
}

// ---- Daily job and the switch -----------------------------------------------

TEST_F(SpaceLedgerStoreTest, TheDailyJobRecordsOnItsClockAndDefersAtMinimalPower)
{
    // The test calls check() itself and moves the manual clock, so it does not wait for real
    // timers. The clock counts in milliseconds, hence the factor of 1000 on the seconds.
    SpaceLedgerModel model;
    model.scheduleDaily();
    platform::DailyScheduler *scheduler = model.scheduler();
    ASSERT_TRUE(scheduler);
    EXPECT_EQ(scheduler->identifier(), SpaceLedgerModel::schedulerIdentifier);
    EXPECT_EQ(scheduler->interval(), 86400);
    EXPECT_EQ(scheduler->tolerance(), 21600);

    scheduler->check(); // nothing at scheduling time itself
    EXPECT_FALSE(model.capturing());
    EXPECT_TRUE(model.snapshots().isEmpty());

    // At minimal power the run is due but is put off: no capture starts, and the scheduler tries
    // again later instead of waiting for the next day.
    DirectoryIOBudget::shared().update(PowerLevel::minimal, false);
    clock.advance(platform::DailyScheduler::settlingSeconds * 1000);
    scheduler->check();
    EXPECT_FALSE(model.capturing());
    EXPECT_TRUE(model.snapshots().isEmpty());

    DirectoryIOBudget::shared().update(PowerLevel::economical, false);
    clock.advance(platform::DailyScheduler::settlingSeconds * 1000); // a deferred run waits that long
    scheduler->check();
    EXPECT_TRUE(model.capturing());
    // The capture finishes through the event loop, which qWaitFor keeps running, for 30 seconds at
    // most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.capturing(); }, 30000));
    EXPECT_EQ(model.snapshots().size(), 1);

    // The next run is a day after the last began.
    clock.advance((kDay - 60) * 1000);
    // 86,340 seconds after the run began it is still 60 seconds early. The manual clock stood
    // still during the capture, so the interval counts from the moment it started.
    scheduler->check();
    EXPECT_FALSE(model.capturing());
    clock.advance(60 * 1000);
    scheduler->check();
    EXPECT_TRUE(model.capturing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.capturing(); }, 30000));
    // The second run falls on the next calendar day, so pruning keeps both snapshots.
    EXPECT_EQ(model.snapshots().size(), 2);
}

TEST_F(SpaceLedgerStoreTest, TheAutoRecordSwitchReadsAsTrueUnlessFalseAndStopsTheJob)
{
    // Only a stored boolean false turns recording off. A missing value, or one of another type
    // such as the string "no", reads as on.
    const struct
    {
        const char *name;
        QVariant stored;
        bool on;
    } rows[] = {
        {"missing", QVariant(), true},
        {"true", QVariant(true), true},
        {"false", QVariant(false), false},
        {"a string", QVariant(QStringLiteral("no")), true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Clears what the previous row stored. For the "missing" row nothing is written
        // afterwards, so the key really is absent.
        Defaults::shared().remove(StorageSettings::spaceLedgerAuto.key());
        if (row.stored.isValid())
            Defaults::shared().setValue(StorageSettings::spaceLedgerAuto.key(), row.stored);
        EXPECT_EQ(SpaceLedgerModel::isAutoRecordOn(), row.on);
    }

    SpaceLedgerModel model;
    model.setAutoRecord(true);
    ASSERT_TRUE(model.scheduler());
    EXPECT_TRUE(model.scheduler()->isValid());
    // Switching off stores false and invalidates the scheduler but does not delete it, so
    // scheduler() still returns an object and callers must look at isValid().
    model.setAutoRecord(false);
    EXPECT_EQ(Defaults::shared().boolValue(StorageSettings::spaceLedgerAuto.key()), false);
    ASSERT_TRUE(model.scheduler());
    EXPECT_FALSE(model.scheduler()->isValid());
    // Two days is well past a daily run, so a scheduler that was still active would start a
    // capture at this check.
    clock.advance(2 * kDay * 1000);
    model.scheduler()->check();
    EXPECT_FALSE(model.capturing());
}

// A root whose place holds a link, or that lies below a linked folder of the
// home: what the link leads to is neither listed nor measured as the root.
TEST_F(SpaceLedgerStoreTest, ARootBehindALinkIsNotMeasuredThroughIt)
{
    // At 21 MiB, "big" is over the 20 MiB needed to be listed, so following a link would show up
    // in both the children and the bytes. The second file is there for the other row: with
    // ~/Library linked to ~/Work, ~/Library/Caches leads to ~/Work/Caches.
    home.makeFile("Work/big/data.bin", 21 * kMiB);
    home.makeFile("Work/Caches/big/data.bin", 21 * kMiB);
    const struct
    {
        const char *name;
        const char *linked; // the folder replaced by a link to ~/Work, from the home
        const char *root;   // the root measured, from the home
    } rows[] = {
        {"link at the root", "Downloads", "Downloads"},
        {"link above the root", "Library", "Library/Caches"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString linked = home.filePath(QLatin1String(row.linked));
        // QFile::link does not replace something that exists, so whatever is in that place has to
        // go first.
        QDir(linked).removeRecursively();
        ASSERT_TRUE(QFile::link(home.filePath("Work"), linked));
        const auto entry = SpaceLedgerModel::measureFolder({home.filePath(QLatin1String(row.root)), "r", "folder"});
        // Having no entry is accepted as well as an entry of almost no size. The 1 MiB of room
        // covers what a link or a folder itself takes up.
        if (entry) {
            EXPECT_TRUE(entry->children.isEmpty());
            EXPECT_LT(entry->bytes, kMiB);
        }
        // Removes the link and not what it points to, so ~/Work is still there for the next row.
        QFile::remove(linked);
    }
}

// A film and a second name for it (a hard link) in ~/Videos: the folder's
// figure counts the film once, as du does.
TEST_F(SpaceLedgerStoreTest, AHardLinkedFileCountsOnceInItsFolder)
{
    // The name has a space and non-ASCII characters, so it must go through encodeName to reach the
    // system call in the file system's encoding.
    const QString film = home.makeFile("Videos/电影 片段.mkv", 3 * kMiB);
    home.makeFile("Videos/clip.mov", kMiB);
    const QString link = home.filePath("Videos/电影 片段 link.mkv");
    // ::link is the POSIX call, which returns 0 on success. Both names are in one folder and so on
    // one volume, as a hard link requires.
    ASSERT_EQ(::link(QFile::encodeName(film).constData(), QFile::encodeName(link).constData()), 0);
    const auto entry = SpaceLedgerModel::measureFolder({home.filePath("Videos"), "Videos", "film"});
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->complete);
    // The expected figure comes from one measurement of the whole folder, so block sizes do not
    // matter. Counting the film under both of its names would add about 3 MiB to the left side.
    EXPECT_EQ(entry->bytes, FS::allocatedSize(home.filePath("Videos")).bytes);
}
