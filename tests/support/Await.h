#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>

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
