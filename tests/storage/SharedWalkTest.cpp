#include "foundation/Clock.h"
#include "foundation/DirectoryIOBudget.h"
#include "foundation/StorageWalk.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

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
