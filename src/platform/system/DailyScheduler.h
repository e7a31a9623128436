#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace platform {

// A repeating background job run inside this process, in place of the
// system's background activity scheduler: the job runs about once per
// `interval`, never earlier than its due time and, while the program runs, at
// most `tolerance` after it. Time is read from the clock handed in, so tests
// move time and call check() instead of waiting.
//
// The first run is due a short settling time after scheduling (never at
// launch itself): the program is not kept alive by the system between runs,
// so a first run a whole interval away might never come. Each run is handed
// a completion to call exactly once, with `finished` or `deferred`; a
// deferred run is tried again after the settling time, a finished one is due
// again one interval after it began. A run in progress is never started twice.
class DailyScheduler : public QObject
{
    Q_OBJECT
public:
    enum class Result { finished, deferred };
    using Completion = std::function<void(Result)>;
    using Block = std::function<void(Completion)>;
    using Now = std::function<QDateTime()>;

    static constexpr qint64 settlingSeconds = 15 * 60;

    DailyScheduler(const QString &identifier, qint64 intervalSeconds, qint64 toleranceSeconds, Now now,
                   QObject *parent = nullptr);
    ~DailyScheduler() override;

    QString identifier() const { return m_identifier; }
    qint64 interval() const { return m_interval; }
    qint64 tolerance() const { return m_tolerance; }

    // Starts the schedule with `block`; a scheduler is scheduled once.
    void schedule(Block block);
    // Stops the schedule for good: the block runs no more.
    void invalidate();
    bool isValid() const { return m_valid; }
    // Whether the system would rather the work waited. Nothing here asks for
    // that, so it is always false.
    bool shouldDefer() const { return false; }

    // When the next run is due (invalid when none is).
    QDateTime nextRun() const { return m_due; }
    // Runs the block when it is due and no run is in progress.
    void check();

private:
    void arm();
    void finish(Result result, const QDateTime &began);

    QString m_identifier;
    qint64 m_interval;
    qint64 m_tolerance;
    Now m_now;
    Block m_block;
    QDateTime m_due;
    QTimer m_wake;
    bool m_valid = true;
    bool m_running = false;
    // Shared with completions, which may arrive after the scheduler is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform
