#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// Watches for runs that end without a clean exit, keeps the stability log and
// switches safe mode on after two unclean ends in a row.
//
// Run bookkeeping lives in the user defaults: "sessionRunning" (true while a
// run is in progress), "sessionStart", "consecutiveCrashes" and "safeMode".
namespace CrashGuard {

struct Report
{
    bool crashedLastTime = false;
    qint64 consecutiveCrashes = 0;
    std::optional<QString> systemReport; // path of the system's crash report
    bool enteredSafeMode = false;

    bool operator==(const Report &) const = default;
};

// Once per launch, before any service starts: the bookkeeping below, then the
// signal handlers and the hang watchdog.
Report check();
// The bookkeeping alone (log folder, count, safe mode, session marks).
Report evaluate();
// The last step of a normal quit.
void markCleanExit();

// "<Library>/Logs/Dravelin" and its "stability.log".
QString logFolder();
QString logPath();

// Appends "[<UTC ISO 8601 time>] <message>\n" to the stability log, trimming
// the log first when it has grown past 256 KiB. Safe from any thread; never
// fails outwardly.
void log(const QString &message);

// The newest crash report of this application that the system wrote strictly
// after `since` (an invalid date counts as the distant past).
std::optional<QString> latestSystemReport(const QDateTime &since);
// True when `a` was modified later than `b`; a missing date is the distant past.
bool isNewerReport(const QString &a, const QString &b);

// SIGTERM, SIGINT and SIGHUP into the normal quit, the uncaught-exception handler and the
// fatal-signal handlers (prepared log path and messages).
void installSignalHandlers();
// The heartbeat on the main thread and the checker on its own thread.
void startHangWatchdog();

// "未捕获异常：<name> <reason>\n<first 25 stack lines>" into the log.
void logUncaughtException(const QString &name, const QString &reason, const QStringList &stack);

} // namespace CrashGuard
