#pragma once

#include <QFuture>
#include <QMutex>
#include <QPromise>
#include <QUuid>

#include <deque>
#include <memory>

// Makes removal runs take turns: one run holds the queue, later ones wait in
// arrival order and are handed the queue directly when the holder releases it.
// A waiting run can be taken out of the line without disturbing the others.
class DeleteQueue
{
public:
    static DeleteQueue &shared();

    struct Turn
    {
        QUuid id;              // names the waiter for cancelWaiter
        QFuture<bool> granted; // true: the queue is ours; false: the wait was cancelled
    };

    // Asks for the queue. When it is free the turn is granted at once; when
    // `cancelled` is already true the answer is false at once.
    Turn acquire(bool cancelled = false);
    // Takes the waiter out of the line and answers it false (nothing when it
    // was already answered).
    void cancelWaiter(const QUuid &id);
    // Hands the queue to the first waiter, or frees it.
    void release();

    bool isBusy() const;
    qsizetype waiting() const;

private:
    struct Waiter
    {
        QUuid id;
        std::shared_ptr<QPromise<bool>> promise;
    };
    static QFuture<bool> answered(bool value);

    mutable QMutex m_mutex;
    bool m_busy = false;
    std::deque<Waiter> m_waiters;
};
