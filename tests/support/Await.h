#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QThreadPool>

// Runs the event loop until `future` is finished, then lets queued calls made
// on its way out (such as the deletion queue's release) run too.
template<typename T>
void awaitFinished(QFuture<T> future)
{
    if (!future.isFinished()) {
        QFutureWatcher<T> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcher<T>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished())
            loop.exec();
    }
    QCoreApplication::processEvents();
}

template<typename T>
T awaitResult(QFuture<T> future)
{
    awaitFinished(future);
    return future.result();
}

// Runs the event loop until the application's thread pool has no work left
// and every call that work queued back to this thread has run, and it stays
// so over a few passes (a call that starts more work is waited for too). The
// state to reach before checking that something did not happen. False when
// `timeoutMs` passes first.
inline bool awaitQuiet(int timeoutMs = 30000)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const QDeadlineTimer deadline(timeoutMs);
    int quietPasses = 0;
    while (quietPasses < 3) {
        if (deadline.hasExpired())
            return false;
        const bool idle = pool->waitForDone(20);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        quietPasses = idle && pool->waitForDone(0) ? quietPasses + 1 : 0;
    }
    return true;
}

// Runs the event loop until `done` answers true; false when `timeoutMs`
// passes first. For a state reached through events from outside the
// process (file-system notices) rather than through the thread pool.
template<typename Predicate>
bool awaitUntil(Predicate done, int timeoutMs = 30000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThreadPool::globalInstance()->waitForDone(10);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
