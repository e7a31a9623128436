/*
 * Finds out whether the last run ended badly, counts such runs in a row, and turns on safe mode
 * from the second. check() starts it all: evaluate() reads the marks the last run left in the
 * defaults before writing those of this run, then the handlers and the hang watchdog are set up.
 * markCleanExit() takes the running mark back and clears the count, so a run that never gets there
 * counts as a crash at the next start. Log lines written through log() share one file and one
 * lock.
 */
#include "app/CrashGuard.h"

#include "app/HangWatchdog.h"
#include "foundation/AtomicFile.h"
#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "foundation/FS.h"
#include "foundation/OwnPlaces.h"
#include "platform/processes/ProcessSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <sys/stat.h>

namespace CrashGuard {

namespace {

const QString kSessionRunning = QStringLiteral("sessionRunning");
const QString kSessionStart = QStringLiteral("sessionStart");
const QString kConsecutive = QStringLiteral("consecutiveCrashes");

// Sizes in bytes: a log above 256 KiB is cut to its last 128 KiB, which leaves room for another
// 128 KiB before the next cut, so most appends need no rewrite.
constexpr qint64 kTrimAbove = 262144;
constexpr qint64 kKeepBytes = 131072;

// Appends from several threads (main, watchdog, a throwing thread) must not
// mix their bytes.
QMutex &logMutex()
{
    static QMutex mutex;
    return mutex;
}

const QStringList &reportPrefixes()
{
    static const QStringList prefixes{QStringLiteral("Quillor"), QStringLiteral("BRONTAVE"), QStringLiteral("Vantrel"),
                                      QStringLiteral("Vesk"), QStringLiteral("Dravelin")};
    return prefixes;
}

// The handler that stood before ours, called after logging; null when there was none.
std::terminate_handler g_previousTerminate = nullptr;

[[noreturn]] void onTerminate()
{
    static std::atomic_bool entered{false};
    // Only the first entry logs. A second thread ending meanwhile, or a failure during the logging
    // itself, goes straight on to the previous handler.
    if (!entered.exchange(true)) {
        QString name = platform::currentExceptionTypeName();
        QString reason;
        // Throwing the exception again is the way to reach its text; one not derived from
        // std::exception leaves the reason empty. With no current exception, as when
        // std::terminate is called directly, a fixed name is used.
        if (std::exception_ptr current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception &e) {
                reason = QString::fromUtf8(e.what());
            } catch (...) {
            }
        } else {
            name = QStringLiteral("std::terminate");
        }
        logUncaughtException(name, reason, platform::callStackSymbols(1, 25));
    }
    if (g_previousTerminate)
        g_previousTerminate();
    // Reached when there is no previous handler or it returned; a terminate handler must not
    // return.
    std::abort();
}

} // namespace

QString logFolder()
{
    return OwnPlaces::logFolder(QStringLiteral("Dravelin"));
}

QString logPath()
{
    return logFolder() + QStringLiteral("/stability.log");
}

void log(const QString &message)
{
    // Taken before the lock, so lines from two threads may stand in a slightly different order
    // than their times.
    const QString stamp = Clock::shared().now().toUTC().toString(Qt::ISODate);
    const QByteArray line = (QLatin1Char('[') + stamp + QStringLiteral("] ") + message + QLatin1Char('\n')).toUtf8();
    const QString path = logPath();

    QMutexLocker lock(&logMutex());
    // Neither the trim nor the append ever goes through a link or into
    // anything but a plain file at the log's place: such an entry is set
    // aside and a new log begun.
    struct stat st
    {};
    // lstat looks at the entry itself, not at a link's target, and st holds values only after it
    // returned 0, so that test must stay first.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kTrimAbove) {
        const AtomicFile::ReadResult all = AtomicFile::read(path);
        // After a failed read the log is left at its length rather than overwritten. The cut is
        // made by bytes, so the first line kept may be a partial one.
        if (all.state == AtomicFile::ReadState::Read)
            AtomicFile::write(path, all.bytes.right(kKeepBytes));
    }
    AtomicFile::append(path, line);
}

// Returns the newest entry in both folders whose name starts with one of the prefixes, or none. An
// invalid `since` sets no lower limit.
std::optional<QString> latestSystemReport(const QDateTime &since)
{
    std::optional<QString> best;
    QDateTime bestDate;
    for (const QString &folder :
         {QStringLiteral("Logs/DiagnosticReports"), QStringLiteral("Logs/DiagnosticReports/Retired")}) {
        const QDir dir(FS::userLibrary(folder));
        const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
        for (const QFileInfo &entry : entries) {
            const QString name = entry.fileName();
            const bool ours = std::any_of(reportPrefixes().begin(), reportPrefixes().end(),
                                          [&](const QString &p) { return name.startsWith(p, Qt::CaseSensitive); });
            if (!ours)
                continue;
            const QDateTime modified = entry.lastModified().toUTC();
            if (!modified.isValid())
                continue;
            // Strictly later: a report dated exactly at `since` does not count.
            if (since.isValid() && !(modified > since))
                continue;
            if (!best || modified > bestDate) {
                best = entry.filePath();
                bestDate = modified;
            }
        }
    }
    return best;
}

// A report without a readable date is never the newer one, and a dated one beats it; equal dates
// give false.
bool isNewerReport(const QString &a, const QString &b)
{
    const QDateTime da = QFileInfo(a).lastModified().toUTC();
    const QDateTime db = QFileInfo(b).lastModified().toUTC();
    if (!da.isValid())
        return false;
    return !db.isValid() || da > db;
}

Report evaluate()
{
    QDir().mkpath(logFolder());

    Defaults &defaults = Defaults::shared();
    const bool running = defaults.boolOr(kSessionRunning, false);
    const QDateTime start = defaults.dateValue(kSessionStart).value_or(QDateTime());
    const qint64 previous = defaults.intOr(kConsecutive, 0);

    Report report;
    report.systemReport = latestSystemReport(start);
    // Either sign is enough: the running mark was never taken back, or a system report is later
    // than the last start, even if that run was marked as ended cleanly.
    if (running || report.systemReport) {
        // The count never wraps; it stays at its limit.
        report.consecutiveCrashes = previous < std::numeric_limits<qint64>::max() ? previous + 1 : previous;
        QString line = QStringLiteral("上次运行异常退出（连续 %1 次）").arg(report.consecutiveCrashes);
        if (report.systemReport)
            line += QStringLiteral("，系统报告：") + QFileInfo(*report.systemReport).fileName();
        log(line);
        // A stored count of 0 becomes 1 and is only logged; 1 becomes 2 and switches safe mode on.
        // When it is stored as on already, enteredSafeMode is not set here.
        if (report.consecutiveCrashes >= 2 && CoreSettings::safeMode.stored() != true) {
            CoreSettings::safeMode.set(true);
            log(QStringLiteral("已自动进入安全模式"));
            report.enteredSafeMode = true;
        }
        report.crashedLastTime = true;
    }

    // Written only after the old values were used. The new start time also keeps reports from
    // before it out of the next evaluation.
    defaults.setValue(kConsecutive, report.consecutiveCrashes);
    defaults.setValue(kSessionRunning, true);
    defaults.setValue(kSessionStart, Clock::shared().now());
    return report;
}

Report check()
{
    // Goes first because it also creates the log folder, where the path given to the signal
    // handlers lies.
    const Report report = evaluate();
    installSignalHandlers();
    startHangWatchdog();
    return report;
}

void markCleanExit()
{
    Defaults &defaults = Defaults::shared();
    defaults.setValue(kSessionRunning, false);
    // Breaks the row: crash, clean run, crash counts 1 and then 1 again, not 2.
    defaults.setValue(kConsecutive, qint64(0));
}

void installSignalHandlers()
{
    // A request to end (a termination request, Ctrl+C on the terminal, the
    // terminal closing) goes through the normal quit, as the Quit command does, so temporary
    // folders are removed, the lid-awake setting is undone and the clean exit
    // is marked by the shutdown sequence itself.
    auto &termination = platform::TerminationRequests::install();
    if (QCoreApplication *app = QCoreApplication::instance()) {
        // Dropping the old connection first keeps a repeated call from connecting quit twice; the
        // queued connection leaves the quit to the event loop.
        QObject::disconnect(&termination, &platform::TerminationRequests::requested, app, nullptr);
        QObject::connect(&termination, &platform::TerminationRequests::requested, app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
    }

    std::terminate_handler previous = std::set_terminate(onTerminate);
    // On a repeated call the previous handler is onTerminate itself; storing it would make it call
    // itself without end.
    if (previous != onTerminate)
        g_previousTerminate = previous;

    // The lines are made in advance, as bytes, because building strings allocates memory, which a
    // signal handler must not do.
    QList<QPair<int, QByteArray>> messages;
    for (int signo : platform::fatalSignalNumbers())
        messages.append({signo, QStringLiteral("[signal] 进程因信号 %1 终止\n").arg(signo).toUtf8()});
    platform::installFatalSignalHandlers(QFile::encodeName(logPath()), messages);
}

void startHangWatchdog()
{
    HangWatchdog::shared().start();
}

void logUncaughtException(const QString &name, const QString &reason, const QStringList &stack)
{
    // Limits the stack for direct callers too. The whole entry goes out in one log() call, so
    // lines from other threads can't come in between.
    log(QStringLiteral("未捕获异常：") + name + QLatin1Char(' ') + reason + QLatin1Char('\n')
        + stack.mid(0, 25).join(QLatin1Char('\n')));
}

} // namespace CrashGuard
