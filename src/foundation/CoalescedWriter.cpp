/*
 * Moves file writes and removals to one shared background thread, keeping just the newest request
 * per writer. schedule() stores an encoder and queues run() unless one is already queued; run()
 * drains requests until none is due, then wakes whoever waits in flush(). Each writer's mutex
 * guards its path, due request and queued flag, and is released during encoding and file work so
 * that callers are not held up by the disk.
 */
#include "foundation/CoalescedWriter.h"

#include "foundation/AtomicFile.h"

#include <QSet>
#include <QThreadPool>

namespace {

QThreadPool &writerThread()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1); // one writer at a time, in the order asked
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

QMutex &registryLock()
{
    static QMutex lock;
    return lock;
}

QSet<CoalescedWriter *> &registry()
{
    static QSet<CoalescedWriter *> writers;
    return writers;
}

struct Hold
{
    QMutex mutex;
    QWaitCondition released;
    bool held = false;
};

Hold &hold()
{
    static Hold h;
    return h;
}

QMutex &failureLock()
{
    static QMutex lock;
    return lock;
}

CoalescedWriter::FailureHandler &failureHandler()
{
    static CoalescedWriter::FailureHandler handler;
    return handler;
}

} // namespace

CoalescedWriter::CoalescedWriter(const QString &path)
    : m_path(path)
{
    QMutexLocker lock(&registryLock());
    registry().insert(this);
}

CoalescedWriter::~CoalescedWriter()
{
    {
        // Leaving the registry first keeps a later flushAll() from picking up this object; the
        // flush then waits for run(), which uses `this`.
        QMutexLocker lock(&registryLock());
        registry().remove(this);
    }
    flush();
}

void CoalescedWriter::setPath(const QString &path)
{
    // A run reads m_path when it takes a request, so the old request must finish before the path
    // changes.
    flush();
    QMutexLocker lock(&m_mutex);
    m_path = path;
}

QString CoalescedWriter::path() const
{
    QMutexLocker lock(&m_mutex);
    return m_path;
}

void CoalescedWriter::schedule(Encoder encode)
{
    QMutexLocker lock(&m_mutex);
    // An empty encoder still makes the optional hold a value, which is how a removal differs from
    // nothing being due.
    m_due = std::move(encode);
    if (m_queued)
        return;
    m_queued = true;
    writerThread().start([this] { run(); });
}

void CoalescedWriter::scheduleRemoval()
{
    schedule(Encoder());
}

void CoalescedWriter::run()
{
    {
        Hold &h = hold();
        QMutexLocker lock(&h.mutex);
        while (h.held)
            h.released.wait(&h.mutex);
    }
    for (;;) {
        Encoder encode;
        QString path;
        {
            QMutexLocker lock(&m_mutex);
            // Checking for work and clearing m_queued happen under one lock, so a concurrent
            // schedule() is either seen by this loop or queues a new run.
            if (!m_due) {
                m_queued = false;
                m_idle.wakeAll();
                return;
            }
            encode = std::move(*m_due);
            // Emptied before the write, so a request arriving meanwhile is kept for the next pass.
            m_due.reset();
            path = m_path;
        }
        bool done = true;
        // An empty path does no file work, yet the pass still counts in m_writes.
        if (!path.isEmpty())
            done = encode ? AtomicFile::write(path, encode()) : AtomicFile::remove(path);
        if (!done) {
            qWarning("could not write %s; the next change tries again", qPrintable(path));
            FailureHandler handler;
            {
                // The handler is copied out and called without the lock, so it may itself call
                // setFailureHandler().
                QMutexLocker lock(&failureLock());
                handler = failureHandler();
            }
            if (handler)
                handler(path);
        }
        QMutexLocker lock(&m_mutex);
        ++m_writes;
    }
}

void CoalescedWriter::setFailureHandler(FailureHandler handler)
{
    QMutexLocker lock(&failureLock());
    failureHandler() = std::move(handler);
}

void CoalescedWriter::flush()
{
    QMutexLocker lock(&m_mutex);
    while (m_queued)
        m_idle.wait(&m_mutex);
}

int CoalescedWriter::writeCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_writes;
}

void CoalescedWriter::flushAll()
{
    QList<CoalescedWriter *> writers;
    {
        QMutexLocker lock(&registryLock());
        writers = registry().values();
    }
    for (CoalescedWriter *writer : writers)
        writer->flush();
}

void CoalescedWriter::holdForTesting(bool held)
{
    Hold &h = hold();
    QMutexLocker lock(&h.mutex);
    h.held = held;
    if (!held)
        h.released.wakeAll();
}
