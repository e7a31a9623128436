#include "foundation/Clock.h"
#include "foundation/DirectoryIOBudget.h"
#include "foundation/ScanCoverage.h"
#include "foundation/StorageWalk.h"
#include "support/DeepTree.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <thread>
#include <utility>

namespace {

// A clock whose monotonic count moves by a fixed step at every reading, on
// each thread apart: every folder of a walk then takes that step to open, as
// from the cache, a solid-state drive or a disk that seeks.
class SteppingClock : public Clock
{
public:
    explicit SteppingClock(qint64 stepNs)
        : m_step(stepNs)
    {
    }
    qint64 monotonicNs() const override
    {
        thread_local qint64 count = 0;
        return count += m_step;
    }

private:
    const qint64 m_step;
};

// A shared walk carries more threads than the I/O budget's slots only where
// its folders keep waiting on a device that answers fast: not from the cache,
// not on a disk that seeks, not while the machine saves power.
TEST(SharedWalkWidth, WidensOnlyOnADeviceThatAnswersFast)
{
    TempHome home;
    // Enough folders that the walk is shared and its queue stays fed.
    for (int a = 0; a < 40; ++a)
        for (int b = 0; b < 30; ++b)
            home.makeFile(QStringLiteral("t/%1/%2/f").arg(a).arg(b));
    const struct
    {
        const char *name;
        qint64 stepNs;
        PowerLevel level;
        bool widens;
    } cases[] = {
        {"from the cache", 1'000, PowerLevel::normal, false},
        {"a solid-state drive", 300'000, PowerLevel::normal, true},
        {"a disk that seeks", 8'000'000, PowerLevel::normal, false},
        {"a solid-state drive while saving power", 300'000, PowerLevel::economical, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SteppingClock clock(c.stepNs);
        Clock::install(&clock);
        DirectoryIOBudget::shared().update(c.level, false);
        const int budget = DirectoryIOBudget::shared().limit();
        std::atomic<int> highest{0}; // the highest worker that met an entry
        std::atomic<int> entries{0};
        const StorageWalk::Visitor visit = [&](const WalkEntry &entry) {
            // Each entry takes a while, as real work on it does: every thread
            // the walk starts then meets entries, however loaded the machine.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            int seen = highest.load();
            while (entry.worker > seen && !highest.compare_exchange_weak(seen, entry.worker)) {}
            ++entries;
            return entry.isDirectory() ? StorageWalk::Step::descend : StorageWalk::Step::pass;
        };
        ScanCoverage coverage;
        // Off the application's thread, which walks alone (a future waited
        // for could run its task on the waiting thread).
        std::thread([&] { StorageWalk::runShared(home.filePath(QStringLiteral("t")), coverage, visit); }).join();
        Clock::install(nullptr);
        DirectoryIOBudget::shared().update(PowerLevel::normal, false);
        EXPECT_EQ(entries.load(), 40 + 40 * 30 * 2);
        EXPECT_EQ(highest.load() >= budget, c.widens) << "highest worker " << highest.load() << ", budget " << budget;
        EXPECT_LT(highest.load(), StorageWalk::kMaxWorkers);
    }
}

} // namespace

// A tree nested far deeper than the process may hold folders open, and deeper
// than a path can name: both walks reach its bottom and list nothing as
// unreadable.
TEST(StorageWalkDepth, DeepTreesAreWalkedToTheBottom)
{
    using Walk = bool (*)(const QString &, ScanCoverage &, const StorageWalk::Visitor &);
    const std::pair<const char *, Walk> walks[] = {{"run", &StorageWalk::run}, {"runShared", &StorageWalk::runShared}};
    for (const int levels : {700, 2600}) {
        TempHome home;
        const QString top = home.filePath(QStringLiteral("deep"));
        ASSERT_GT(makeDeepTree(top, levels, 5000), 0);
        for (const auto &[name, walk] : walks) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(levels));
            std::atomic<bool> found = false;
            ScanCoverage coverage;
            struct rlimit before;
            ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
            struct rlimit lowered = before;
            lowered.rlim_cur = std::min<rlim_t>(before.rlim_cur, 256);
            ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
            const bool walked = walk(top, coverage, [&](const WalkEntry &entry) {
                if (std::string_view(entry.name) == "bottom.bin")
                    found = true;
                return entry.isDirectory() ? StorageWalk::Step::descend : StorageWalk::Step::pass;
            });
            setrlimit(RLIMIT_NOFILE, &before);
            EXPECT_TRUE(walked);
            EXPECT_TRUE(found);
            EXPECT_TRUE(coverage.unchecked.isEmpty())
                << coverage.unchecked.first().size()
                << " characters: " << coverage.reasons.value(coverage.unchecked.first()).toStdString();
        }
        removeDeepTree(top);
    }
}

// Deeper than a walk recursing once per level could go on a small thread
// stack: both walks reach the bottom without overflowing it.
TEST(StorageWalkDepth, TreesDeeperThanAThreadsStackAreWalkedToTheBottom)
{
    using Walk = bool (*)(const QString &, ScanCoverage &, const StorageWalk::Visitor &);
    const std::pair<const char *, Walk> walks[] = {{"run", &StorageWalk::run}, {"runShared", &StorageWalk::runShared}};
    TempHome home;
    const QString top = home.filePath(QStringLiteral("deepest"));
    const DeepTreeGuard guard(top);
    ASSERT_GT(makeDeepTree(top, 20000, 100), 0);
    for (const auto &[name, walk] : walks) {
        SCOPED_TRACE(name);
        bool walked = false;
        bool found = false;
        ScanCoverage coverage;
        onThreadWithStack(512 * 1024, [&, walk = walk] {
            walked = walk(top, coverage, [&](const WalkEntry &entry) {
                if (std::string_view(entry.name) == "bottom.bin")
                    found = true;
                return entry.isDirectory() ? StorageWalk::Step::descend : StorageWalk::Step::pass;
            });
        });
        EXPECT_TRUE(walked);
        EXPECT_TRUE(found);
        EXPECT_TRUE(coverage.unchecked.isEmpty());
    }
}
