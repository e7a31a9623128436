#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// What one run of a child process gave back, in raw bytes.
struct ChildResult
{
    int status = -1;       // exit status, the signal number when killed, -1 if not known
    QByteArray out;        // standard output, at most the output limit
    QByteArray err;        // standard error, at most the error limit
    bool launched = false; // the process was started
    bool timedOut = false; // the time limit was reached and the process was stopped
    bool finished = false; // the process ended before the runner gave up on it
};

struct ChildRequest
{
    QString path; // absolute path of the executable, run as given
    QStringList arguments;
    double timeout = 20; // seconds
    qint64 outputLimit = 2097152;
    qint64 errorLimit = 65536;
    double termGrace = 2; // seconds between SIGTERM and SIGKILL, and after SIGKILL
    // When set, standard output is handed here piece by piece as it arrives
    // (at most the output limit in all) instead of being kept in
    // ChildResult::out, so a long listing is never held whole. Called on
    // the thread that runs the child.
    std::function<void(const char *data, qint64 size)> outputSink;
};

// True when `path` names an executable regular file (links followed).
bool isExecutableFile(const QString &path);

// Runs one executable with inherited environment and working folder, standard
// input from the null device, and both output pipes always drained (data past
// a limit is read and dropped, so the child never blocks on a full pipe).
// Blocks the calling thread. When the time limit passes, the child gets
// SIGTERM, then SIGKILL after `termGrace` seconds, then `termGrace` seconds
// more to die. The pipes are never waited on past that: a grandchild that
// keeps them open cannot hold the runner, which returns by timeout plus twice
// the grace (and a few milliseconds of draining).
ChildResult runChild(const ChildRequest &request);

} // namespace platform
