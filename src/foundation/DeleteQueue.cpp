/*
 * Grants one turn at a time through futures. acquire answers at once or lines up a promise;
 * release and cancelWaiter take a promise out under m_mutex and answer it after unlocking. Waiters
 * exist only while m_busy is true, and a granted holder must call release once, or the line stands
 * still.
 */
#include "foundation/DeleteQueue.h"

namespace {

void answer(QPromise<bool> &promise, bool value)
{
    promise.addResult(value);
    promise.finish();
}

} // namespace

DeleteQueue &DeleteQueue::shared()
{
    static DeleteQueue queue;
    return queue;
}

QFuture<bool> DeleteQueue::answered(bool value)
{
    QPromise<bool> promise;
    QFuture<bool> future = promise.future();
    promise.start();
    answer(promise, value);
    return future;
}

DeleteQueue::Turn DeleteQueue::acquire(bool cancelled)
{
    const QUuid id = QUuid::createUuid();
    // A turn refused here does not touch m_busy, so its caller must not call release.
    if (cancelled)
        return {id, answered(false)};
    QMutexLocker lock(&m_mutex);
    if (!m_busy) {
        m_busy = true;
        return {id, answered(true)};
    }
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> future = promise->future();
    m_waiters.push_back({id, std::move(promise)});
    return {id, future};
}

void DeleteQueue::cancelWaiter(const QUuid &id)
{
    std::shared_ptr<QPromise<bool>> promise;
    {
        QMutexLocker lock(&m_mutex);
        // Whoever removes the waiter under the lock answers it, so a promise is answered once. A
        // waiter already granted is not found and still has to release.
        const auto it = std::find_if(m_waiters.begin(), m_waiters.end(), [&id](const Waiter &w) { return w.id == id; });
        if (it == m_waiters.end())
            return;
        promise = std::move(it->promise);
        m_waiters.erase(it);
    }
    answer(*promise, false);
}

void DeleteQueue::release()
{
    std::shared_ptr<QPromise<bool>> next;
    {
        QMutexLocker lock(&m_mutex);
        if (m_waiters.empty()) {
            m_busy = false;
            return;
        }
        // The queue passes straight to the next waiter: it stays busy.
        next = std::move(m_waiters.front().promise);
        m_waiters.pop_front();
    }
    // Answered outside the lock, because a continuation may run inside finish and call back into
    // the queue, whose mutex is not recursive.
    answer(*next, true);
}

bool DeleteQueue::isBusy() const
{
    QMutexLocker lock(&m_mutex);
    return m_busy;
}

qsizetype DeleteQueue::waiting() const
{
    QMutexLocker lock(&m_mutex);
    return m_waiters.size();
}
