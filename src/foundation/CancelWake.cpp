#include "foundation/CancelWake.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The living ones. Made on first use, so it outlives every long-lived owner
// of a CancelWake made after it.
struct Registry
{
    std::mutex mutex;
    std::vector<const CancelWake *> wakes;
};

Registry &registry()
{
    static Registry all;
    return all;
}

} // namespace

CancelWake::CancelWake(std::function<void()> wake)
    : m_wake(std::move(wake))
{
    Registry &all = registry();
    std::lock_guard lock(all.mutex);
    all.wakes.push_back(this);
}

CancelWake::~CancelWake()
{
    Registry &all = registry();
    std::lock_guard lock(all.mutex);
    all.wakes.erase(std::remove(all.wakes.begin(), all.wakes.end(), this), all.wakes.end());
}

void CancelWake::wakeAll()
{
    Registry &all = registry();
    std::lock_guard lock(all.mutex);
    for (const CancelWake *wake : all.wakes)
        wake->m_wake();
}
