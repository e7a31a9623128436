#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

class QObject;

// Watches the GUI thread's event loop from a thread of its own: every few
// milliseconds it posts a ping to the GUI thread and measures how long the
// ping waits to be handled. Time the GUI thread spent ready to run but
// waiting for a processor (a loaded machine) is taken off, so what remains
// is time the thread was busy or blocked on its own account: a folder walk,
// a wait for a future, a file read. Of that, the time it was blocked (not
// running at all: waiting for a disk, a lock or a future) is kept apart
// too. Create it on the GUI thread; it watches from construction until
// `stop` or destruction.
class GuiStallWatch
{
public:
    // The longest stall a page's load or action may cause. Sanitized builds
    // run several times slower, so they allow that much more.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr std::chrono::milliseconds limit{200};
#else
    static constexpr std::chrono::milliseconds limit{50};
#endif

    GuiStallWatch();
    ~GuiStallWatch();
    GuiStallWatch(const GuiStallWatch &) = delete;
    GuiStallWatch &operator=(const GuiStallWatch &) = delete;

    // Starts a new measure: the longest stall so far is forgotten.
    void reset();
    void stop();
    // The longest stall seen since construction or the last `reset`.
    std::chrono::milliseconds longest() const;
    // The longest time within one stall that the thread was blocked.
    std::chrono::milliseconds longestBlocked() const;

private:
    void watch();
    struct Times
    {
        std::int64_t running = 0; // ns on a processor
        std::int64_t queued = 0;  // ns runnable, waiting for a processor
    };
    Times times() const;
    void answered(std::chrono::steady_clock::time_point posted, Times before);

    const int m_guiThread;
    std::unique_ptr<QObject> m_receiver;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_pending{false};
    std::atomic<std::int64_t> m_longestNs{0};
    std::atomic<std::int64_t> m_longestBlockedNs{0};
    std::thread m_thread;
};
