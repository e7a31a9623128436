#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

class QSocketNotifier;

namespace platform {

// The fatal signals the crash guard watches, in the order they are installed:
// abort, segmentation fault, bus error, illegal instruction, arithmetic error
// and trap. The numbers are the host's own.
QList<int> fatalSignalNumbers();

// Installs a handler for each of `signals`. When one arrives, the handler
// appends the message prepared for it to the file at `logPath` (opened
// write-only, create, append, mode 0644), then restores the default action and
// raises the signal again, so the process still dies by it. Everything the
// handler touches is prepared here: inside the handler only open, write,
// close, strlen, signal and raise are used. Signal numbers of 32 and above are
// ignored. Calling it again replaces the path and the messages.
void installFatalSignalHandlers(const QByteArray &logPath, const QList<QPair<int, QByteArray>> &messages);

// The signals that ask the program to end rather than report a fault: a
// termination request (SIGTERM), an interrupt from the terminal (Ctrl+C,
// SIGINT) and the terminal going away (SIGHUP).
QList<int> terminationSignalNumbers();

// A request to end (any of `terminationSignalNumbers()`) turned into an
// ordinary event of the main event loop: the signal handler only writes one
// byte to a pipe, and a socket notifier on the main thread emits
// `requested()`. So the normal quit path runs, instead of anything happening
// in signal context. A second Ctrl+C while that quit is still running ends the
// process at once, as a terminal user expects. An interrupt or hang-up that
// the process was started with ignored (nohup, a script's background job)
// stays ignored.
class TerminationRequests : public QObject
{
    Q_OBJECT
public:
    // Installs the handler once per process (later calls return the same object).
    static TerminationRequests &install();

signals:
    void requested();

private:
    TerminationRequests();
    QSocketNotifier *m_notifier = nullptr;
};

// The current thread's call stack as symbol lines, innermost first, at most
// `max` lines after skipping `skip` frames.
QStringList callStackSymbols(int skip, int max);

// The readable type name of the exception being handled on this thread
// (inside a terminate handler, say); empty when there is none.
QString currentExceptionTypeName();

} // namespace platform
