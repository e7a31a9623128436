#pragma once

#include <QMutex>
#include <QString>
#include <functional>
#include <optional>

class QTimer;

// Notices a main thread that stops answering. The main thread beats every
// 5 s (a timer that also fires inside modal and menu loops, which run the same
// event dispatcher); a checker on its own thread looks every 10 s. A stall
// above 10 s is logged once; the flag clears when a check sees a stall under
// 8 s, so one stall gives one entry.
class HangWatchdog
{
public:
    using Logger = std::function<void(const QString &)>;

    explicit HangWatchdog(Logger logger);

    static HangWatchdog &shared();

    // Sets the heartbeat to now (read from the process clock).
    void beat();
    // One check; returns the logged line when this check reported a stall.
    std::optional<QString> check();
    bool hangReported() const { return m_reported; }

    // Starts the heartbeat timer on the calling (main) thread and the checker
    // thread. Both run until the process ends; a second call does nothing.
    void start();

    static constexpr int kBeatMs = 5000;
    static constexpr int kCheckMs = 10000;

private:
    Logger m_logger;
    mutable QMutex m_mutex;
    qint64 m_heartbeatMs = 0;
    bool m_reported = false; // touched only by checks, which run one at a time
    QTimer *m_timer = nullptr;
};
