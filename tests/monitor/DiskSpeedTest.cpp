/*
 * Tests the disk speed test: its check for free space, its block count, progress and speeds, and
 * the removal of its file on success, failure and cancelling. FakeVolumes supplies the free space.
 * CountingFile stands in for the disk and moves a ManualClock on with each transfer, which makes
 * the speeds exact numbers. The last test also writes real files in a temporary folder, where
 * speeds can merely be checked as positive and the folder itself is searched for leftovers.
 */
#include "monitor/DiskSpeed.h"

#include "foundation/Clock.h"
#include "foundation/Task.h"
#include "support/FakeSystemStatus.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using DiskHealth::SpeedError;
constexpr qint64 GiB = 1024LL * 1024 * 1024;
constexpr qint64 MiB = 1024LL * 1024;

// The total stays fixed, so a case differs just in the free figure and in whether the reading
// succeeded.
platform::VolumeCapacity freeSpace(std::optional<qint64> available, bool ok = true)
{
    platform::VolumeCapacity capacity;
    capacity.ok = ok;
    capacity.total = 1000 * GiB;
    capacity.available = available;
    return capacity;
}

// Counts the calls instead of writing; each transfer takes `msPerBlock` on
// the manual clock. Reads end early after `readableBlocks`.
class CountingFile : public platform::SpeedTestFile
{
public:
    // Without a clock the transfers take no time. The clock is not owned and must outlive the
    // file.
    explicit CountingFile(ManualClock *clock = nullptr, qint64 msPerBlock = 0)
        : m_clock(clock)
        , m_ms(msPerBlock)
    {
    }
    bool create(const QString &path) override
    {
        created = path;
        return true;
    }
    qint64 write(const char *, qint64 size) override
    {
        // Compared before the count goes up, so the value is the number of writes that succeed
        // first: 2 lets two blocks through and fails the third. A negative value turns this off.
        if (failWriteAt >= 0 && writes == failWriteAt)
            return -1;
        ++writes;
        tick();
        return size;
    }
    bool finishWriting() override { return true; }
    bool openForReading() override { return true; }
    qint64 read(char *, qint64 size) override
    {
        // Zero is the end of the file, not an error, so the caller may still work out a speed from
        // what it has read.
        if (readableBlocks >= 0 && reads == readableBlocks)
            return 0;
        ++reads;
        tick();
        return size;
    }
    void close() override {}
    void remove() override { ++removals; }

    QString created;
    int writes = 0;
    int reads = 0;
    int removals = 0;
    int failWriteAt = -1;
    int readableBlocks = -1;

private:
    void tick()
    {
        if (m_clock)
            m_clock->advance(m_ms);
    }
    ManualClock *m_clock;
    qint64 m_ms;
};

// Test files left in a folder.
QStringList leftovers(const QString &folder)
{
    // The name begins with a dot, so without QDir::Hidden the list would be empty even with a file
    // left behind.
    return QDir(folder).entryList({QStringLiteral(".pemmo-speedtest-*")}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

TEST(DiskSpeed, RefusesWithoutThreeTimesTheSizeFree)
{
    FakeVolumes volumes;
    struct Case
    {
        const char *name;
        platform::VolumeCapacity capacity;
        bool runs;
    };
    // The free space must exceed three times the size: 3 GiB for a 1 GiB test is refused and a
    // single byte more is enough. The last case offers 100 GiB, but the failed reading outweighs
    // the figure.
    const Case cases[] = {
        {"exactly three times", freeSpace(3 * GiB), false},
        {"one byte more", freeSpace(3 * GiB + 1), true},
        {"no figure", freeSpace(std::nullopt), false},
        {"unreadable", freeSpace(100 * GiB, false), false},
    };
    for (const Case &c : cases) {
        volumes.figures = c.capacity;
        CountingFile file;
        const DiskHealth::SpeedOutcome outcome = DiskHealth::speedTest(QStringLiteral("/media/x"), GiB, {}, file);
        EXPECT_EQ(std::holds_alternative<DiskHealth::Speed>(outcome), c.runs) << c.name;
        if (!c.runs) {
            EXPECT_EQ(std::get<SpeedError>(outcome), SpeedError::noSpace) << c.name;
            // Nothing was created.
            EXPECT_TRUE(file.created.isEmpty()) << c.name;
        }
    }
}

TEST(DiskSpeed, OneGibibyteIsWholeBlocksWithProgressAndTimedSpeeds)
{
    FakeVolumes volumes;
    volumes.figures = freeSpace(10 * GiB);
    ManualClock clock;
    Clock::install(&clock);
    // Ten milliseconds a block over 128 blocks give the 1.28 s used below.
    CountingFile file(&clock, 10);
    QList<double> progress;
    const DiskHealth::SpeedOutcome outcome = DiskHealth::speedTest(
        QStringLiteral("/media/x"), GiB, [&](double value) { progress << value; }, file);
    ASSERT_TRUE(std::holds_alternative<DiskHealth::Speed>(outcome));
    EXPECT_EQ(file.writes, 128);
    EXPECT_EQ(file.reads, 128);
    EXPECT_EQ(file.removals, 1);
    // Writing fills the first half of the progress, from 1/256 to 0.5, and reading the second, up
    // to 1. Steps of 1/256 are exact in a double, so the lists can be compared for equality.
    QList<double> expected;
    for (int k = 1; k <= 128; ++k)
        expected << k / 256.0;
    for (int k = 1; k <= 128; ++k)
        expected << 0.5 + k / 256.0;
    EXPECT_EQ(progress, expected);
    // 1,073.741824 MB in 1.28 s each way.
    const DiskHealth::Speed speed = std::get<DiskHealth::Speed>(outcome);
    EXPECT_DOUBLE_EQ(speed.writeMBps, 1073.741824 / 1.28);
    EXPECT_DOUBLE_EQ(speed.readMBps, 1073.741824 / 1.28);

    // The hidden name: ".pemmo-speedtest-" and an upper-case UUID.
    const QString name = QFileInfo(file.created).fileName();
    EXPECT_EQ(QFileInfo(file.created).path(), "/media/x");
    EXPECT_TRUE(name.startsWith(".pemmo-speedtest-")) << name.toStdString();
    // 17 characters of prefix, then 36 for a UUID with its hyphens but without braces.
    EXPECT_EQ(name.size(), 17 + 36);
    EXPECT_EQ(name.mid(17), name.mid(17).toUpper());

    // No time at all counts as a millisecond; an early end of the file
    // leaves the read speed on what was read.
    CountingFile instant;
    // The manual clock is still installed, but this file has none to advance, so the measured time
    // is zero. Reading stops after 64 of 128 blocks, which halves the amount and so the read
    // speed.
    instant.readableBlocks = 64;
    const auto quick = std::get<DiskHealth::Speed>(DiskHealth::speedTest(QStringLiteral("/media/x"), GiB, {}, instant));
    EXPECT_DOUBLE_EQ(quick.writeMBps, 1073.741824 / 0.001);
    EXPECT_DOUBLE_EQ(quick.readMBps, 1073.741824 / 2 / 0.001);

    // A size that is not whole blocks is written in whole blocks.
    CountingFile odd;
    // A block is 8 MiB (1 GiB in 128 writes), so 20 MiB is two and a half blocks and rounds up to
    // three.
    DiskHealth::speedTest(QStringLiteral("/media/x"), 20 * MiB, {}, odd);
    EXPECT_EQ(odd.writes, 3);
    // The clock is a local of this test, so it has to be uninstalled before it goes out of scope.
    Clock::install(nullptr);
}

TEST(DiskSpeed, EveryWayOutRemovesTheFile)
{
    FakeVolumes volumes;
    volumes.figures = freeSpace(10 * GiB);
    CountingFile failing;
    failing.failWriteAt = 2;
    EXPECT_EQ(std::get<SpeedError>(DiskHealth::speedTest(QStringLiteral("/media/x"), GiB, {}, failing)),
              SpeedError::cannotWrite);
    EXPECT_EQ(failing.removals, 1);

    // Real files in a folder of their own.
    QTemporaryDir folder;
    // Three blocks make six progress steps, so the first written block reports 1/6 and the first
    // read block 0.5 + 1/6. The cancelling points below rely on that.
    const qint64 size = 3 * DiskHealth::speedBlockBytes;
    const auto outcome = DiskHealth::speedTest(folder.path(), size, {});
    ASSERT_TRUE(std::holds_alternative<DiskHealth::Speed>(outcome));
    EXPECT_GT(std::get<DiskHealth::Speed>(outcome).writeMBps, 0);
    EXPECT_GT(std::get<DiskHealth::Speed>(outcome).readMBps, 0);
    EXPECT_TRUE(leftovers(folder.path()).isEmpty());

    // Cancelled while reading, and while writing.
    for (const double at : {0.5 + 1 / 6.0, 1 / 6.0}) {
        // A fresh token for each pass, since the one before has been cancelled. speedTest takes no
        // token argument; the scope links it to the run.
        const Task::Token token;
        Task::Scope scope(token);
        bool sawFile = false;
        const auto cancelled = DiskHealth::speedTest(folder.path(), size, [&](double value) {
            // Shows that the file was there under the searched name during the run. Without this,
            // an empty folder afterwards would prove nothing.
            sawFile = sawFile || !leftovers(folder.path()).isEmpty();
            if (value >= at)
                token.cancel();
        });
        ASSERT_TRUE(std::holds_alternative<SpeedError>(cancelled)) << at;
        EXPECT_EQ(std::get<SpeedError>(cancelled), SpeedError::cancelled) << at;
        EXPECT_TRUE(sawFile) << at;
        EXPECT_TRUE(leftovers(folder.path()).isEmpty()) << at;
    }

    // A folder the user may not write in: refused, nothing left.
    openUp(folder.path());
    const QString locked = folder.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    // Everyone may enter and list the folder but nobody may write, so the refusal comes from
    // creating the file and not from failing to reach the folder.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                                      | QFile::ReadGroup | QFile::ExeGroup);
    // Root ignores permission bits, so the attempt runs without privileges. It hands back a word,
    // and the checks are made out here.
    const std::optional<QByteArray> result = runUnprivileged([&] {
        const auto refused = DiskHealth::speedTest(locked, size, {});
        return std::holds_alternative<SpeedError>(refused) && std::get<SpeedError>(refused) == SpeedError::cannotWrite
                   ? QByteArray("cannotWrite")
                   : QByteArray("other");
    });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, "cannotWrite");
    EXPECT_TRUE(leftovers(locked).isEmpty());
}
