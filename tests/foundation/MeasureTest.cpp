#include "foundation/CoreSettings.h"
#include "foundation/DirectoryIOBudget.h"
#include "foundation/FS.h"
#include "foundation/Task.h"

#include "support/DeepTree.h"
#include "support/ScratchMount.h"
#include "support/TempHome.h"
#include "support/Unprivileged.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QtConcurrent>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Status = FS::Measurement::Status;

namespace {

qint64 blocksOf(const QString &path)
{
    struct stat st;
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

QByteArray encode(const FS::Measurement &m)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << int(m.status) << m.bytes << m.coverage.unchecked << m.coverage.reasons;
    return out;
}

FS::Measurement decode(const QByteArray &bytes)
{
    FS::Measurement m;
    QDataStream s(bytes);
    int status = 0;
    s >> status >> m.bytes >> m.coverage.unchecked >> m.coverage.reasons;
    m.status = Status(status);
    return m;
}

// Measures `path` with the rights of "nobody".
FS::Measurement measureUnprivileged(const QString &path)
{
    const auto out = runUnprivileged([path] { return encode(FS::allocatedSize(path)); });
    EXPECT_TRUE(out.has_value());
    return out ? decode(*out) : FS::Measurement{};
}

class Measure : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        FS::setHasFullDiskAccess(false);
    }
    void TearDown() override
    {
        Defaults::useMemoryBackend();
        DirectoryIOBudget::shared().update(PowerLevel::normal, false);
    }
    TempHome home;
};

} // namespace

TEST_F(Measure, FilesFoldersAndOddNames)
{
    const QString tree = home.makeDir(QStringLiteral("tree"));
    home.makeFile(QStringLiteral("tree/a.bin"), 10000);
    home.makeFile(QStringLiteral("tree/sub/deeper/b.bin"), 70000);
    home.makeFile(QStringLiteral("tree/sub/.hidden"), 5000);
    home.makeFile(QStringLiteral("tree/with space 'quote' \"dq\"\n名"), 3000);
    // A name that is not valid UTF-8.
    const QByteArray odd = QFile::encodeName(tree + QStringLiteral("/sub")).append("/\xff\xfe.bin");
    const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, QByteArray(9000, 'y').constData(), 9000), 9000);
    ::close(fd);
    struct stat oddStat;
    ASSERT_EQ(lstat(odd.constData(), &oddStat), 0);
    const qint64 expected = qint64(oddStat.st_blocks) * 512 + blocksOf(tree + QStringLiteral("/a.bin"))
                            + blocksOf(tree + QStringLiteral("/sub/deeper/b.bin"))
                            + blocksOf(tree + QStringLiteral("/sub/.hidden"))
                            + blocksOf(tree + QStringLiteral("/with space 'quote' \"dq\"\n名"));

    const FS::Measurement m = FS::allocatedSize(tree);
    EXPECT_EQ(m.status, Status::complete);
    EXPECT_TRUE(m.coverage.isEmpty());
    EXPECT_FALSE(m.containsOfflineData);
    EXPECT_GE(m.bytes, 10000 + 70000 + 5000 + 3000 + 9000 - 5 * 4096);
    EXPECT_EQ(m.bytes, expected);

    // A trailing slash changes nothing; a single file measures its own blocks.
    EXPECT_EQ(FS::allocatedSize(tree + QStringLiteral("///")), m);
    const FS::Measurement file = FS::allocatedSize(tree + QStringLiteral("/a.bin"));
    EXPECT_EQ(file.status, Status::complete);
    EXPECT_EQ(file.bytes, blocksOf(tree + QStringLiteral("/a.bin")));
}

TEST_F(Measure, HardLinksCountOnceAndBrowserStoresAreNoted)
{
    const QString tree = home.makeDir(QStringLiteral("tree"));
    const QString original = home.makeFile(QStringLiteral("tree/one/big"), 50000);
    home.makeDir(QStringLiteral("tree/two"));
    ASSERT_EQ(::link(QFile::encodeName(original).constData(),
                     QFile::encodeName(tree + QStringLiteral("/two/big")).constData()),
              0);
    EXPECT_EQ(FS::allocatedSize(tree).bytes, blocksOf(original));

    home.makeFile(QStringLiteral("tree/Profile/Service Worker/CacheStorage/x"), 100);
    EXPECT_TRUE(FS::allocatedSize(tree).containsOfflineData);
    EXPECT_TRUE(FS::allocatedSize(home.filePath(QStringLiteral("tree/Profile/Service Worker/CacheStorage")))
                    .containsOfflineData);
}

TEST_F(Measure, LinksAreNeverFollowed)
{
    const QString tree = home.makeDir(QStringLiteral("tree"));
    home.makeFile(QStringLiteral("tree/data"), 20000);
    // A loop of links, a link to the tree's own parent and a link to a big file elsewhere.
    QFile::link(tree + QStringLiteral("/loop-b"), tree + QStringLiteral("/loop-a"));
    QFile::link(tree + QStringLiteral("/loop-a"), tree + QStringLiteral("/loop-b"));
    QFile::link(home.path(), tree + QStringLiteral("/up"));
    QFile::link(home.makeFile(QStringLiteral("elsewhere"), 90000), tree + QStringLiteral("/far"));

    const FS::Measurement m = FS::allocatedSize(tree);
    EXPECT_EQ(m.status, Status::complete);
    EXPECT_EQ(m.bytes, blocksOf(tree + QStringLiteral("/data")));

    const FS::Measurement link = FS::allocatedSize(tree + QStringLiteral("/far"));
    EXPECT_EQ(link, FS::Measurement{}); // 0 bytes, complete, empty coverage
    EXPECT_EQ(FS::allocatedSize(tree + QStringLiteral("/loop-a")), FS::Measurement{});
}

TEST_F(Measure, MissingAndUnreadable)
{
    const FS::Measurement missing = FS::allocatedSize(home.filePath(QStringLiteral("nothing/here")));
    EXPECT_EQ(missing.status, Status::missing);
    EXPECT_TRUE(missing.coverage.isEmpty());
    EXPECT_EQ(missing.bytes, 0);

    openUp(home.path());
    const QString locked = home.makeDir(QStringLiteral("locked"));
    home.makeFile(QStringLiteral("locked/inside"), 4000);
    QFile::setPermissions(locked, QFileDevice::Permissions());
    const FS::Measurement unreadable = measureUnprivileged(locked);
    EXPECT_EQ(unreadable.status, Status::unreadable);
    EXPECT_EQ(unreadable.coverage.unchecked, QStringList{locked});
    EXPECT_EQ(unreadable.coverage.reasons.value(locked), QStringLiteral("Permission denied"));
    EXPECT_EQ(unreadable.coverage.reasons.size(), 1);

    const QString tree = home.makeDir(QStringLiteral("tree"));
    home.makeFile(QStringLiteral("tree/visible"), 30000);
    home.makeFile(QStringLiteral("tree/deep/also"), 8000);
    const QString closed = home.makeDir(QStringLiteral("tree/deep/closed"));
    home.makeFile(QStringLiteral("tree/deep/closed/hidden"), 60000);
    const qint64 readable = blocksOf(tree + QStringLiteral("/visible")) + blocksOf(tree + QStringLiteral("/deep/also"));
    QFile::setPermissions(closed, QFileDevice::Permissions());
    const FS::Measurement partial = measureUnprivileged(tree);
    EXPECT_EQ(partial.status, Status::partial);
    EXPECT_EQ(partial.bytes, readable);
    EXPECT_EQ(partial.coverage.unchecked, QStringList{closed});
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(Measure, ContainersNeedFullDiskAccess)
{
    const QString container = home.makeDir(QStringLiteral("Library/Containers/com.example.app"));
    home.makeFile(QStringLiteral("Library/Containers/com.example.app/Data/file"), 12000);

    const FS::Measurement refused = FS::allocatedSize(container);
    EXPECT_EQ(refused.status, Status::unreadable);
    EXPECT_EQ(refused.bytes, 0);
    EXPECT_EQ(refused.coverage.unchecked, QStringList{container});
    EXPECT_EQ(refused.coverage.reasons.value(container), QStringLiteral("Full Disk Access is required"));

    FS::setHasFullDiskAccess(true);
    const FS::Measurement granted = FS::allocatedSize(container);
    EXPECT_EQ(granted.status, Status::complete);
    EXPECT_GT(granted.bytes, 0);
    FS::setHasFullDiskAccess(false);
}

TEST_F(Measure, BudgetLimits)
{
    struct Row
    {
        QVariant setting; // invalid: unset
        PowerLevel level;
        bool hot;
        int limit;
    };
    const Row rows[] = {
        {QVariant(), PowerLevel::normal, false, 4},
        {3, PowerLevel::normal, false, 4},
        {2, PowerLevel::normal, false, 2},
        {6, PowerLevel::normal, false, 6},
        {QStringLiteral("6"), PowerLevel::normal, false, 4},
        {6, PowerLevel::economical, false, 2},
        {6, PowerLevel::minimal, false, 2},
        {6, PowerLevel::normal, true, 1},
        {QVariant(), PowerLevel::economical, true, 1},
    };
    DirectoryIOBudget &budget = DirectoryIOBudget::shared();
    for (const Row &row : rows) {
        if (row.setting.isValid())
            Defaults::shared().setValue(QStringLiteral("scanIOConcurrency"), row.setting);
        else
            Defaults::shared().remove(QStringLiteral("scanIOConcurrency"));
        budget.update(row.level, row.hot);
        EXPECT_EQ(budget.limit(), row.limit) << row.setting.toString().toStdString() << int(row.level) << row.hot;
    }
}

// The budget holds the setting's value: a change reaches its limit at once and
// wakes a walk that waits for a slot; a walk that was waiting for the old,
// smaller limit starts without anyone giving a slot back.
TEST_F(Measure, BudgetFollowsTheSettingAndWakesWaiters)
{
    CoreSettings::scanIOConcurrency.set(2);
    DirectoryIOBudget budget; // its own, so no other walk shares it
    EXPECT_EQ(budget.limit(), 2);
    ASSERT_TRUE(budget.acquire());
    ASSERT_TRUE(budget.acquire());
    EXPECT_FALSE(budget.tryAcquire());

    std::atomic<bool> started = false;
    QFuture<bool> waiter = QtConcurrent::run([&] {
        const bool got = budget.acquire();
        started = true;
        return got;
    });
    CoreSettings::scanIOConcurrency.set(4);
    EXPECT_EQ(budget.limit(), 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 60000));
    EXPECT_TRUE(waiter.result());
    EXPECT_EQ(budget.running(), 3);

    struct Row
    {
        QVariant setting; // invalid: removed
        int limit;
    } rows[] = {{6, 6}, {5, 4}, {QStringLiteral("2"), 4}, {2, 2}, {QVariant(), 4}};
    for (const Row &row : rows) {
        if (row.setting.isValid())
            Defaults::shared().setValue(CoreSettings::scanIOConcurrency.key(), row.setting);
        else
            CoreSettings::scanIOConcurrency.reset();
        EXPECT_EQ(budget.limit(), row.limit) << row.setting.toString().toStdString();
    }
    for (int i = 0; i < 3; ++i)
        budget.release();
}

TEST_F(Measure, MeasureAllKeepsWithinWidthAndBudget)
{
    QStringList roots;
    for (int i = 0; i < 8; ++i)
        roots << home.makeFile(QStringLiteral("r%1/f").arg(i), 1000 * (i + 1)).section(QLatin1Char('/'), 0, -2);
    roots << roots.first(); // a repeated path gives one entry

    DirectoryIOBudget &budget = DirectoryIOBudget::shared();
    budget.update(PowerLevel::normal, true); // hot: one walk at a time whatever the width
    budget.resetPeak();
    const auto hot = FS::measureAll(roots, 8);
    EXPECT_EQ(budget.peak(), 1);
    EXPECT_EQ(hot.size(), 8);
    for (const QString &r : roots) {
        EXPECT_EQ(hot.value(r).status, Status::complete);
        EXPECT_EQ(hot.value(r).bytes, FS::allocatedSize(r).bytes);
    }

    budget.update(PowerLevel::normal, false);
    budget.resetPeak();
    const auto narrow = FS::measureAll(roots, 0); // width 0 still measures, one at a time
    EXPECT_EQ(budget.peak(), 1);
    EXPECT_EQ(narrow, hot);
}

TEST_F(Measure, CancellingTheCallerLeavesTheRestCancelled)
{
    QStringList roots;
    for (int i = 0; i < 3; ++i)
        roots << home.makeDir(QStringLiteral("r%1").arg(i));

    // Hold the only slot so that the first walk waits; then cancel the caller.
    DirectoryIOBudget &budget = DirectoryIOBudget::shared();
    budget.update(PowerLevel::normal, true);
    ASSERT_TRUE(budget.acquire());
    Task::Token caller;
    QFuture<QHash<QString, FS::Measurement>> future =
        QtConcurrent::run(Task::inherit(caller, [roots] { return FS::measureAll(roots, 1); }));
    caller.cancel();
    const auto results = future.result();
    budget.release();

    ASSERT_EQ(results.size(), 3);
    for (const QString &r : roots) {
        const FS::Measurement &m = results.value(r);
        EXPECT_EQ(m.status, Status::cancelled) << r.toStdString();
        EXPECT_TRUE(m.coverage.cancelled);
        EXPECT_TRUE(m.coverage.unchecked.isEmpty());
        EXPECT_EQ(m.bytes, 0);
    }

    // A walk whose task is already cancelled reports that and counts nothing.
    Task::Token gone;
    gone.cancel();
    Task::Scope scope(gone);
    const FS::Measurement m = FS::allocatedSize(roots.first());
    EXPECT_EQ(m.status, Status::cancelled);
    EXPECT_TRUE(m.coverage.cancelled);
}

TEST_F(Measure, DeepTreesAreWalkedToTheBottom)
{
    // Deeper than the walk keeps folders open: the lower levels are reopened
    // below an open ancestor, still without following links.
    QString relative = QStringLiteral("deep");
    for (int i = 0; i < 150; ++i)
        relative += QStringLiteral("/d");
    const QString bottom = home.makeFile(relative + QStringLiteral("/file"), 5000);
    home.makeFile(QStringLiteral("deep/d/d/top"), 5000);
    QFile::link(home.path(), home.filePath(relative + QStringLiteral("/up")));
    const qint64 expected = blocksOf(bottom) + blocksOf(home.filePath(QStringLiteral("deep/d/d/top")));

    const FS::Measurement m = FS::allocatedSize(home.filePath(QStringLiteral("deep")));
    EXPECT_EQ(m.status, Status::complete);
    EXPECT_EQ(m.bytes, expected);
}

// Deeper than the walk keeps folders open (the lower levels are reopened
// below an open ancestor, still without following links), and deeper than a
// path can reach from that ancestor: the tree is made and removed by
// descriptors, and the walk still reaches the file at its bottom.
TEST_F(Measure, TreesBeyondAnyPathLengthAreWalkedToTheBottom)
{
    for (const int levels : {150, 2600}) {
        SCOPED_TRACE(levels);
        const QString top = home.filePath(QStringLiteral("deeper"));
        const qint64 bottom = makeDeepTree(top, levels, 50000);
        ASSERT_GT(bottom, 0);
        const FS::Measurement m = FS::allocatedSize(top);
        EXPECT_EQ(m.status, Status::complete);
        EXPECT_TRUE(m.coverage.unchecked.isEmpty()) << m.coverage.unchecked.first().size() << " characters";
        EXPECT_EQ(m.bytes, bottom);
        removeDeepTree(top);
    }
}

// Deeper than a walk recursing once per level could go on the stack of the
// main thread (8 MiB), or of a small secondary one: measured to the bottom.
TEST_F(Measure, TreesDeeperThanAThreadsStackAreMeasuredWhole)
{
    const QString top = home.filePath(QStringLiteral("deepest"));
    const DeepTreeGuard guard(top);
    const qint64 bottom = makeDeepTree(top, 20000, 5000);
    ASSERT_GT(bottom, 0);
    const FS::Measurement onMain = FS::allocatedSize(top);
    EXPECT_EQ(onMain.status, Status::complete);
    EXPECT_EQ(onMain.bytes, bottom);
    FS::Measurement onSmall;
    onThreadWithStack(512 * 1024, [&] { onSmall = FS::allocatedSize(top); });
    EXPECT_EQ(onSmall.status, Status::complete);
    EXPECT_EQ(onSmall.bytes, bottom);
}

namespace {

// Measures `path` twice: on one thread (the budget gives one slot) and on as
// many as the widest budget allows, with the budget's peak of the second walk.
struct TwoWalks
{
    FS::Measurement single;
    FS::Measurement parallel;
    int peak = 0;
};

// On a thread of its own, as the product measures (never on the main thread,
// where a walk takes no budget slot and is never shared out).
FS::Measurement measureOnWorker(const QString &path)
{
    return std::async(std::launch::async, [path] { return FS::allocatedSize(path); }).get();
}

TwoWalks measureBothWays(const QString &path)
{
    DirectoryIOBudget &budget = DirectoryIOBudget::shared();
    TwoWalks w;
    budget.update(PowerLevel::normal, true);
    w.single = measureOnWorker(path);
    budget.update(PowerLevel::normal, false);
    Defaults::shared().setValue(QStringLiteral("scanIOConcurrency"), 6);
    budget.resetPeak();
    w.parallel = measureOnWorker(path);
    w.peak = budget.peak();
    return w;
}

} // namespace

TEST_F(Measure, ParallelWalkAddsUpLikeOneThread)
{
    // Enough entries that the walk shares its folders out, with hard links
    // across distant folders, a loop of links, a link to the tree itself and
    // (where mounting is allowed) a volume mounted inside.
    const QString tree = home.makeDir(QStringLiteral("tree"));
    qint64 expected = 0;
    for (int d = 0; d < 60; ++d) {
        for (int e = 0; e < 3; ++e) {
            for (int f = 0; f < 9; ++f) {
                const QString file = home.makeFile(QStringLiteral("tree/d%1/e%2/f%3").arg(d).arg(e).arg(f),
                                                   (d * 131 + e * 17 + f * 977) % 9000 + 1);
                expected += blocksOf(file);
            }
        }
    }
    const QString linked = home.makeFile(QStringLiteral("tree/d0/shared"), 200000);
    expected += blocksOf(linked);
    for (const QString &other : {QStringLiteral("tree/d59/again"), QStringLiteral("tree/d30/e1/again"),
                                 QStringLiteral("tree/d17/e2/and-again")})
        ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(home.filePath(other)).constData()),
                  0);
    QFile::link(tree + QStringLiteral("/d9/loop-b"), tree + QStringLiteral("/d9/loop-a"));
    QFile::link(tree + QStringLiteral("/d9/loop-a"), tree + QStringLiteral("/d9/loop-b"));
    QFile::link(tree, tree + QStringLiteral("/d44/e0/whole-tree"));

    const QString point = home.makeDir(QStringLiteral("tree/d23/volume"));
    ScratchMount volume(point);
    if (volume.mounted())
        home.makeFile(QStringLiteral("tree/d23/volume/not-ours"), 300000);
    else
        std::cout << "mounting refused: the nested volume is not part of this run\n";

    const TwoWalks w = measureBothWays(tree);
    EXPECT_EQ(w.single.status, Status::complete);
    EXPECT_EQ(w.single.bytes, expected);
    EXPECT_EQ(w.parallel, w.single);
    EXPECT_GE(w.peak, 2);                                // the walk really was shared
    EXPECT_EQ(DirectoryIOBudget::shared().running(), 0); // every helper gave its slot back

    // An unreadable folder among them: the same partial total and the same
    // list, whichever way the tree is walked.
    openUp(home.path());
    const QString closed = home.makeDir(QStringLiteral("tree/d41/closed"));
    home.makeFile(QStringLiteral("tree/d41/closed/hidden"), 60000);
    QFile::setPermissions(closed, QFileDevice::Permissions());
    const auto out = runUnprivileged([tree] {
        const TwoWalks both = measureBothWays(tree);
        return encode(both.single) + encode(both.parallel);
    });
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(out.has_value());
    const qsizetype half = out->size() / 2;
    const FS::Measurement single = decode(out->left(half));
    const FS::Measurement parallel = decode(out->mid(half));
    EXPECT_EQ(single.status, Status::partial);
    EXPECT_EQ(single.bytes, expected);
    EXPECT_EQ(single.coverage.unchecked, QStringList{closed});
    EXPECT_EQ(parallel, single);
}

// The walk opens subfolders refusing to cross a mount point; where something
// is mounted, the device still decides: a bind mount of the same volume is
// walked like any folder, another volume is not.
TEST_F(Measure, ABindMountOfTheSameVolumeCountsAnotherVolumeDoesNot)
{
    const QString tree = home.makeDir(QStringLiteral("tree"));
    home.makeFile(QStringLiteral("tree/a/own"), 40000);
    const QString bound = home.makeDir(QStringLiteral("tree/a/bound"));
    const QString volume = home.makeDir(QStringLiteral("tree/volume"));
    const QString source = home.makeDir(QStringLiteral("elsewhere"));
    home.makeFile(QStringLiteral("elsewhere/data"), 70000);
    const FS::Measurement alone = FS::allocatedSize(tree);
    const FS::Measurement elsewhere = FS::allocatedSize(source);
    ASSERT_GT(elsewhere.bytes, 0);

    ScratchMount bind(bound, source);
    ScratchMount other(volume);
    if (!bind.mounted() || !other.mounted())
        GTEST_SKIP() << "mounting is refused here";
    home.makeFile(QStringLiteral("tree/volume/not-ours"), 300000);

    const FS::Measurement m = FS::allocatedSize(tree);
    EXPECT_EQ(m.status, Status::complete);
    EXPECT_EQ(m.bytes, alone.bytes + elsewhere.bytes);
}
