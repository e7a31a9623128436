/*
 * Checks the arithmetic behind the space ledger: which older snapshot a period is compared with,
 * how two snapshots become per-root changes, and which files count as newly arrived. The change
 * tests build snapshots by hand relative to one fixed moment, so they need no disk. The new-file
 * tests work on real files in a temporary home, with arrival dates answered from a table the
 * fixture holds. That table has to be filled before a search runs, because a file without a date
 * there is treated as not new. The last test switches to a Linux home and varies its
 * user-dirs.dirs.
 */
#include "storage/SpaceChange.h"
#include "storage/SpaceLedger.h"
#include "storage/SpaceLedgerModel.h"

#include "foundation/Defaults.h"
#include "platform/files/FileDates.h"
#include "support/TempHome.h"

#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

namespace {

constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 86400;

// A fixed moment in UTC keeps a day at exactly 86400 seconds, so no row depends on the host's time
// zone or on a clock change.
const QDateTime kNow(QDate(2026, 5, 20), QTime(12, 0), Qt::UTC);

using Folder = SpaceSnapshot::Folder;

// Counts backwards: at(kDay) is yesterday and at(0) is the latest. The total is left at 0, since
// the expectations here rest on dates, free space and folders.
SpaceSnapshot at(qint64 secondsBefore, qint64 free = 0, QList<Folder> folders = {})
{
    return SpaceSnapshot{kNow.addSecs(-secondsBefore), free, 0, folders};
}

// The title is the path without its leading slash, so "/a" gets the title "a". Roots are matched
// to snapshot folders by path, so the strings given here must equal the ones in the folder lists.
SpaceLedger::Root root(const QString &path, bool personal = false)
{
    return SpaceLedger::Root{path, path.mid(1), QStringLiteral("folder"), personal};
}

} // namespace

// ---- Baseline -------------------------------------------------------------------

TEST(SpaceLedgerChangesTest, TheBaselineFollowsThePeriod)
{
    using P = SpaceLedger::Period;
    // The latest snapshot is part of the list too, and a baseline must be older than it, which is
    // why a single snapshot gives none. For a week over 10, 8, 7 and 6 days the answer is 7: the
    // limit is inclusive and the newest candidate wins. With only 5 and 3 days nothing is old
    // enough, so the oldest stands in. The last row shows that the list need not be sorted.
    const struct
    {
        const char *name;
        QList<qint64> daysBefore; // the latest is the one at 0
        P period;
        std::optional<qint64> baseline; // days before the latest
    } rows[] = {
        {"one snapshot: none", {0}, P::week, std::nullopt},
        {"one snapshot, last: none", {0}, P::last, std::nullopt},
        {"today and yesterday, week", {1, 0}, P::week, 1},
        {"today and yesterday, month", {1, 0}, P::month, 1},
        {"last is the newest before", {10, 3, 2, 0}, P::last, 2},
        {"week: newest at least 7 days old", {10, 8, 7, 6, 0}, P::week, 7},
        {"week: else the oldest", {5, 3, 0}, P::week, 5},
        {"month: newest at least 30 days", {40, 31, 29, 0}, P::month, 31},
        {"out of order", {2, 9, 0, 8}, P::week, 8},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QList<SpaceSnapshot> list;
        for (qint64 d : row.daysBefore)
            list.append(at(d * kDay));
        const auto base = SpaceLedgerModel::baseline(list, at(0), row.period);
        // Ends the test on a mismatch, so the dereference of row.baseline below is reached only
        // when both sides hold a value.
        ASSERT_EQ(base.has_value(), row.baseline.has_value());
        if (base) {
            EXPECT_EQ(base->date, kNow.addSecs(-*row.baseline * kDay));
        }
    }
    // The raw string is matched against known names, and an unknown one gives no value instead of
    // a default period.
    EXPECT_EQ(SpaceLedger::periodFromRaw("month"), P::month);
    EXPECT_FALSE(SpaceLedger::periodFromRaw("year"));
}

TEST(SpaceLedgerChangesTest, DaysRoundHalvesUpAndAreAtLeastOne)
{
    // 36 hours is 1.5 days and rounds up to 2, while 35 hours is about 1.46 and gives 1. 7 days
    // and 13 hours is about 7.54 and gives 8. Zero seconds still reads as 1 day.
    const struct
    {
        qint64 seconds;
        int days;
    } rows[] = {{11 * kHour, 1}, {36 * kHour, 2}, {35 * kHour, 1}, {kDay, 1}, {7 * kDay + 13 * kHour, 8}, {0, 1}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(SpaceLedger::days(kNow.addSecs(-row.seconds), kNow), row.days);
    }
}

// ---- Changes --------------------------------------------------------------------

TEST(SpaceLedgerChangesTest, GrowersAndShrinkersStartAtOneMiB)
{
    const QList<SpaceLedger::Root> roots{root("/a"), root("/b"), root("/c"), root("/d")};
    // From here to the later snapshot /a gains exactly 1 MiB, /b gains one byte less, /c loses
    // exactly 1 MiB and /d stays at 5 bytes.
    const SpaceSnapshot before =
        at(kDay, 0, {{"/a", 0, {}, true}, {"/b", 0, {}, true}, {"/c", 10 * kMiB, {}, true}, {"/d", 5, {}, true}});
    const SpaceSnapshot after =
        at(0, 0, {{"/a", kMiB, {}, true}, {"/b", kMiB - 1, {}, true}, {"/c", 9 * kMiB, {}, true}, {"/d", 5, {}, true}});
    const QList<SpaceChange> all = SpaceLedger::changes(before, after, roots);
    QStringList order;
    for (const SpaceChange &c : all)
        order << c.root.path;
    EXPECT_EQ(order, (QStringList{"/a", "/b", "/d", "/c"})); // by growth; equal growths never here
    const auto paths = [](const QList<SpaceChange> &list) {
        QStringList out;
        for (const SpaceChange &c : list)
            out << c.root.path;
        return out;
    };
    // The limit is inclusive in both directions: /a and /c sit on it and count. /b misses it by
    // one byte, and /d did not move, yet both stay in the full list.
    EXPECT_EQ(paths(SpaceLedger::growers(all)), QStringList{"/a"});
    EXPECT_EQ(paths(SpaceLedger::shrinkers(all)), QStringList{"/c"});
}

TEST(SpaceLedgerChangesTest, ChildrenMovingFrom50MiBAreListedEightAtMost)
{
    // Eleven children move by at least 50 MiB here: the nine new ones, "exact" and "gone". That is
    // more than the eight that may be listed, so the order in which sorting and cutting happen
    // becomes visible.
    QMap<QString, qint64> earlier, later;
    for (int i = 0; i < 9; ++i)
        later.insert(QString("grew%1").arg(i), 60 * kMiB + i * kMiB); // each new, +60..68 MiB
    earlier.insert("exact", 20 * kMiB);
    later.insert("exact", 70 * kMiB); // exactly 50 MiB
    earlier.insert("under", 30 * kMiB);
    later.insert("under", 80 * kMiB - 1); // 50 MiB less a byte
    earlier.insert("gone", 300 * kMiB);   // dropped off the listing: shrank by all of it
    const SpaceSnapshot before = at(kDay, 0, {{"/r", 1000 * kMiB, earlier, true}});
    const SpaceSnapshot after = at(0, 0, {{"/r", 1500 * kMiB, later, true}});

    const QList<SpaceChange> all = SpaceLedger::changes(before, after, {root("/r")});
    ASSERT_EQ(all.size(), 1);
    QStringList names;
    for (const auto &child : all.at(0).children)
        names << child.name;
    // The cut comes after sorting by signed growth. "gone" moved furthest, by 300 MiB, but it
    // shrank and so falls off the end, together with "exact" at 50 MiB and "grew0" at 60 MiB.
    EXPECT_EQ(names, (QStringList{"grew8", "grew7", "grew6", "grew5", "grew4", "grew3", "grew2", "grew1"}));

    // With fewer movers the exact one and the shrinking one show, shrinking last.
    QMap<QString, qint64> few{{"exact", 70 * kMiB}, {"under", 80 * kMiB - 1}};
    const QList<SpaceChange> some =
        SpaceLedger::changes(before, at(0, 0, {{"/r", 1500 * kMiB, few, true}}), {root("/r")});
    // "under" rose from 30 MiB to one byte short of 80 MiB, so it misses the limit and two
    // children remain.
    ASSERT_EQ(some.at(0).children.size(), 2);
    EXPECT_EQ(some.at(0).children.at(0), (SpaceChange::Child{"exact", 20 * kMiB, 70 * kMiB}));
    EXPECT_EQ(some.at(0).children.at(1), (SpaceChange::Child{"gone", 300 * kMiB, 0}));
}

TEST(SpaceLedgerChangesTest, ReliabilityAndTheUnexplainedRemainder)
{
    // A change is reliable only when both snapshots hold a complete entry for the root. /new has
    // no earlier entry, so its growth is counted from 0, and /partial was read incompletely the
    // first time.
    const QList<SpaceLedger::Root> roots{root("/a"), root("/new"), root("/partial"), root("/gone")};
    const SpaceSnapshot before =
        at(kDay, 10'000 * kMiB, {{"/a", 100 * kMiB, {}, true}, {"/partial", 0, {}, false}, {"/gone", 5, {}, true}});
    const SpaceSnapshot after =
        at(0, 7'000 * kMiB,
           {{"/a", 600 * kMiB, {}, true}, {"/new", 800 * kMiB, {}, true}, {"/partial", 900 * kMiB, {}, true}});
    const QList<SpaceChange> all = SpaceLedger::changes(before, after, roots);

    // Keyed by path so that the checks do not depend on the order of the changes.
    QHash<QString, SpaceChange> byPath;
    for (const SpaceChange &c : all)
        byPath.insert(c.root.path, c);
    EXPECT_FALSE(byPath.contains("/gone")); // no later entry: no change
    EXPECT_TRUE(byPath.value("/a").reliable);
    EXPECT_FALSE(byPath.value("/new").reliable);
    EXPECT_EQ(byPath.value("/new").before, 0);
    EXPECT_EQ(byPath.value("/new").growth(), 800 * kMiB);
    EXPECT_FALSE(byPath.value("/partial").reliable);
    // 3,000 MiB less free space; only /a's 500 MiB is explained.
    EXPECT_EQ(SpaceLedger::unexplained(before, after, all), 2'500 * kMiB);
    // Free space that grew leaves a negative remainder.
    EXPECT_EQ(SpaceLedger::unexplained(after, before, SpaceLedger::changes(after, before, {root("/a")})),
              -2'500 * kMiB);
}

TEST(SpaceLedgerChangesTest, TheDropClassesHaveInclusiveLimits)
{
    using D = SpaceLedger::Drop;
    // A positive drop means that free space was lost. Exactly 512 MiB either way still counts as
    // barely changed, and one byte beyond it moves to the next class.
    const struct
    {
        qint64 drop;
        D kind;
    } rows[] = {{512 * kMiB, D::barelyChanged},
                {512 * kMiB + 1, D::dropped},
                {-512 * kMiB, D::barelyChanged},
                {-512 * kMiB - 1, D::grew},
                {0, D::barelyChanged}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.drop);
        EXPECT_EQ(SpaceLedger::dropClass(row.drop), row.kind);
    }
}

// ---- New files ------------------------------------------------------------------

class SpaceLedgerNewFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        // Arrival dates are looked up by full path in the fixture's table, so a test chooses them
        // freely and the date the host gives a new file plays no part. A path that is not in the
        // table has no date.
        platform::setArrivalDatesForTesting([this](const QString &path) -> std::optional<QDateTime> {
            const auto it = added.constFind(path);
            return it == added.cend() ? std::nullopt : std::optional<QDateTime>(*it);
        });
    }
    // The installed function holds a pointer to this fixture, so it has to be removed before the
    // fixture is destroyed.
    void TearDown() override { platform::setArrivalDatesForTesting({}); }

    // Makes the file and records when it arrived. Passing nullopt leaves it out of the table,
    // which stands for a file whose arrival date is unknown.
    QString file(const QString &relative, qint64 bytes, std::optional<qint64> secondsBefore)
    {
        const QString path = home.makeFile(relative, bytes);
        if (secondsBefore)
            added.insert(path, kNow.addSecs(-*secondsBefore));
        return path;
    }
    // Keeps only the last path component, so expectations do not contain the temporary home's
    // path. The order of the result is kept and therefore tested too.
    static QStringList names(const QList<SpaceLedger::NewFile> &files)
    {
        QStringList out;
        for (const auto &f : files)
            out << f.path.section('/', -1);
        return out;
    }

    TempHome home;
    QHash<QString, QDateTime> added;
};

TEST_F(SpaceLedgerNewFilesTest, OnlyFilesArrivedAfterTheDateAndLargeEnoughCount)
{
    const QDateTime since = kNow.addSecs(-kDay);
    file("Downloads/new.bin", 3 * kMiB, kHour);
    // Exactly the minimum size used below, which is inclusive, and one folder down, so the search
    // has to descend.
    file("Downloads/sub/deep.bin", 2 * kMiB, kHour);
    file("Downloads/atSince.bin", 3 * kMiB, kDay); // exactly at since: not new
    file("Downloads/old.bin", 3 * kMiB, 2 * kDay);
    file("Downloads/undated.bin", 3 * kMiB, std::nullopt); // never new
    file("Downloads/small.bin", 512 * 1024, kHour);
    file("Downloads/.hidden.bin", 3 * kMiB, kHour);
    file("Downloads/.cache/inside.bin", 3 * kMiB, kHour);
    // A package is one item, measured whole; its insides are never listed.
    file("Downloads/Tool.app/Contents/a.bin", kMiB + 1, kHour);
    // Neither inner file reaches 2 MiB alone. Together they make 2 MiB and 2 bytes, so the package
    // passes only when measured as a whole.
    file("Downloads/Tool.app/Contents/b.bin", kMiB + 1, kHour);
    added.insert(home.filePath("Downloads/Tool.app"), kNow.addSecs(-kHour));
    file("Downloads/Old.app/Contents/a.bin", 4 * kMiB, kHour);
    // The package's own date decides: it arrived three days ago, so the hour-old file inside does
    // not make it new.
    added.insert(home.filePath("Downloads/Old.app"), kNow.addSecs(-3 * kDay));

    const auto found = SpaceLedger::newFiles(home.filePath("Downloads"), since, 2 * kMiB, 30);
    // Largest first: 3 MiB, then 2 MiB and 2 bytes, then 2 MiB.
    EXPECT_EQ(names(found), (QStringList{"new.bin", "Tool.app", "deep.bin"}));
    EXPECT_EQ(found.at(0).added, kNow.addSecs(-kHour));
    EXPECT_GE(found.at(1).size, 2 * kMiB + 2);

    // A limit of 1 keeps the largest item, so the cut is made after sorting.
    EXPECT_EQ(names(SpaceLedger::newFiles(home.filePath("Downloads"), since, 2 * kMiB, 1)), QStringList{"new.bin"});
    EXPECT_TRUE(SpaceLedger::newFiles(home.filePath("Nowhere"), since, 1, 30).isEmpty());
}

TEST_F(SpaceLedgerNewFilesTest, TheFirstDayListSearchesOnlyPersonalFolders)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    // Large and recent enough to head the list if it were searched, but it lies under Library,
    // which is not a personal root.
    file("Library/Caches/com.app/blob.bin", 40 * 1000 * 1000, kDay);
    file("Movies/clip.mov", 12 * kMiB, kDay);
    file("Desktop/shot.png", 11 * kMiB, 2 * kDay);
    file("Documents/old.pdf", 11 * kMiB, 9 * kDay);

    QList<SpaceLedger::Root> personal;
    for (const auto &r : SpaceLedger::roots()) {
        if (r.personal)
            personal.append(r);
    }
    ASSERT_EQ(personal.size(), 6);
    // The cut is seven days back, so the nine-day-old PDF is left out. Finds from different roots
    // are merged into one list, again by size.
    const auto found = SpaceLedger::newFilesInRoots(personal, kNow.addSecs(-7 * kDay));
    EXPECT_EQ(names(found), (QStringList{"clip.mov", "shot.png"}));
}

// user-dirs.dirs may give two user folders the same place, or put one inside
// another: the folder is still measured and searched once, so a new file is
// listed once and its growth is not explained twice.
TEST_F(SpaceLedgerNewFilesTest, AUserFolderNamedTwiceOrInsideAnotherCountsOnce)
{
    // The rows are compared with English titles below, so the language must be set before roots()
    // builds them.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    const struct
    {
        const char *dirs;   // the line of user-dirs.dirs
        const char *file;   // a new file in the shared place
        const char *folded; // the row that is measured with the other one
    } rows[] = {
        {"XDG_DOWNLOAD_DIR=\"$HOME/Desktop\"", "Desktop/new.iso", "Downloads"},
        {"XDG_PICTURES_DIR=\"$HOME/Documents/Pictures\"", "Documents/Pictures/new.iso", "Pictures"},
        {"XDG_DESKTOP_DIR=\"$HOME/Downloads/Desktop\"", "Downloads/Desktop/new.iso", "Desktop"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.dirs);
        // Becomes the home that roots() reads, and a fresh one for each row keeps earlier
        // user-dirs.dirs lines and files out.
        TempHome linuxHome{TempHome::LinuxLayout{}};
        {
            // The inner scope closes the file, so its contents are on disk before roots() reads
            // them.
            QFile dirs(linuxHome.filePath(QStringLiteral(".config/user-dirs.dirs")));
            ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
            dirs.write(QByteArray(row.dirs) + '\n');
        }
        added.insert(linuxHome.makeFile(QString::fromUtf8(row.file), 11 * kMiB), kNow.addSecs(-kHour));

        const QList<SpaceLedger::Root> roots = SpaceLedger::roots();
        QList<SpaceLedger::Root> personal;
        for (const SpaceLedger::Root &root : roots) {
            EXPECT_NE(root.title, QString::fromUtf8(row.folded));
            if (root.personal)
                personal.append(root);
        }
        for (qsizetype a = 0; a < roots.size(); ++a) {
            for (qsizetype b = 0; b < roots.size(); ++b) {
                if (a == b)
                    continue;
                // The added slash makes this a test of whole path components: "Down" is not taken
                // for a parent of "Downloads", while two equal paths do match. Going through both
                // orders of a pair finds nesting either way round.
                EXPECT_FALSE((roots.at(a).path + u'/').startsWith(roots.at(b).path + u'/'))
                    << roots.at(a).path.toStdString();
            }
        }
        EXPECT_EQ(names(SpaceLedger::newFilesInRoots(personal, kNow.addSecs(-kDay))), QStringList{"new.iso"});
    }
}
