/*
 * Runs tools as child processes and converts the platform's result into a ProcessOutput. run() and
 * stream() block the caller and differ in where standard output goes: into the result, or to the
 * sink in pieces. runAsync() is run() moved to a dedicated thread pool.
 */
#include "foundation/CommandRunner.h"

#include "platform/processes/ChildProcess.h"
#include "platform/processes/ToolPaths.h"

#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Command runs mostly wait on their tools; they get their own pool so that a
// few slow tools never starve the scanners of the global one.
QThreadPool *commandPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        // At least 8 threads, or twice the ideal count if that is more: 2 cores give 8, 16 cores
        // give 32.
        p->setMaxThreadCount(std::max(8, QThread::idealThreadCount() * 2));
        p->setThreadPriority(QThread::LowPriority);
        return p;
    }();
    return pool;
}

} // namespace

ProcessOutput CommandRunner::run(const QString &path, const QStringList &arguments, double timeout, qint64 outputLimit)
{
    platform::ChildRequest request;
    request.path = platform::toolPath(path);
    request.arguments = arguments;
    request.timeout = timeout;
    request.outputLimit = outputLimit;
    request.errorLimit = errorLimit;

    const platform::ChildResult child = platform::runChild(request);

    ProcessOutput output;
    output.launched = child.launched;
    // When the launch failed, the remaining fields keep their defaults, so check `launched` before
    // reading the status.
    if (!child.launched)
        return output;
    output.timedOut = child.timedOut;
    output.status = child.status;
    output.out = QString::fromUtf8(child.out);
    output.err = QString::fromUtf8(child.err);
    return output;
}

ProcessOutput CommandRunner::stream(const QString &path, const QStringList &arguments, double timeout,
                                    qint64 outputLimit, const std::function<void(std::string_view)> &sink)
{
    platform::ChildRequest request;
    request.path = platform::toolPath(path);
    request.arguments = arguments;
    request.timeout = timeout;
    request.outputLimit = outputLimit;
    request.errorLimit = errorLimit;
    // The sink is captured by reference, which holds because runChild() returns only after the run
    // is over. Pieces are passed on as raw bytes, since one may end inside a UTF-8 character; the
    // view is meant for use during the call.
    request.outputSink = [&sink](const char *data, qint64 size) { sink(std::string_view(data, size_t(size))); };

    const platform::ChildResult child = platform::runChild(request);

    ProcessOutput output;
    output.launched = child.launched;
    if (!child.launched)
        return output;
    output.timedOut = child.timedOut;
    output.status = child.status;
    // `out` stays empty here because the sink has had the output.
    output.err = QString::fromUtf8(child.err);
    return output;
}

QFuture<ProcessOutput> CommandRunner::runAsync(const QString &path, const QStringList &arguments, double timeout)
{
    // Path and arguments are captured by value, as the caller's own may be gone when a pool thread
    // gets to them.
    return QtConcurrent::run(commandPool(),
                             [path, arguments, timeout] { return run(path, arguments, timeout, defaultOutputLimit); });
}
