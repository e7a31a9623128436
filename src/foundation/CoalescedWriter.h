#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QWaitCondition>
#include <functional>
#include <optional>

// Writes one file of the program off the calling thread. Changes only mark
// the file as due: the content is encoded when the write runs, so a burst of
// changes ends in one write of the latest state. Every write is atomic
// (AtomicFile). All writers share one background thread, so writes happen in
// the order they were asked for.
class CoalescedWriter
{
public:
    using Encoder = std::function<QByteArray()>;

    explicit CoalescedWriter(const QString &path = {});
    ~CoalescedWriter(); // flushes
    CoalescedWriter(const CoalescedWriter &) = delete;
    CoalescedWriter &operator=(const CoalescedWriter &) = delete;

    // Flushes what is due for the old place first.
    void setPath(const QString &path);
    QString path() const;

    // The file is due to hold what `encode` answers when the write runs; a
    // later call replaces an earlier one that has not run yet.
    void schedule(Encoder encode);
    // The file is due to be removed.
    void scheduleRemoval();
    // Waits until nothing asked so far is left to write. Not from the writer thread.
    void flush();
    // Writes (or removals) done so far, for tests.
    int writeCount() const;

    // Every writer of the program flushes (the shutdown).
    static void flushAll();
    // Called on the writer thread with the path of each write or removal
    // that failed (a later change tries again); the application tells the
    // user. None: the failure is only logged.
    using FailureHandler = std::function<void(const QString &path)>;
    static void setFailureHandler(FailureHandler handler);
    // Tests: while held, writes wait before they start, so that changes made
    // meanwhile gather into one write. Never flush while held.
    static void holdForTesting(bool hold);

private:
    void run();

    mutable QMutex m_mutex;
    QWaitCondition m_idle;
    QString m_path;
    std::optional<Encoder> m_due; // an empty Encoder stands for a removal
    bool m_queued = false;        // a run is queued or running
    int m_writes = 0;
};
