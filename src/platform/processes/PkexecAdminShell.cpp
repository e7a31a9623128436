/*
 * Turns a request into a queued job on the main thread: ask the confirmation hook, start pkexec on
 * a yes, and translate how it ended into an AdminResult. The caller holds only the future; the
 * promise behind it is shared by the callbacks, and whichever branch ends the job answers it.
 */
#include "platform/processes/PkexecAdminShell.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QPromise>

#include <memory>

namespace platform {

namespace {

using Promise = std::shared_ptr<QPromise<AdminResult>>;

constexpr qsizetype errorLimit = 65536;

// Ends the job, so it is called once per promise; the result goes in before finish(), which closes
// the future to further results.
void answer(const Promise &promise, AdminResult result)
{
    promise->addResult(std::move(result));
    promise->finish();
}

AdminResult declined()
{
    return {AdminResult::Status::declined, QString()};
}

// Starts pkexec and feeds it the script; answers when it ends.
void launch(const AdminRequest &request, const Promise &promise)
{
    // The application as parent covers a process still there at shutdown; otherwise deleteLater()
    // below frees it.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(QStringLiteral("/usr/bin/pkexec"));
    process->setArguments({QStringLiteral("/bin/sh"), QStringLiteral("-s")});
    process->setStandardOutputFile(QProcess::nullDevice());
    auto errors = std::make_shared<QByteArray>();
    QObject::connect(process, &QProcess::readyReadStandardError, process, [process, errors] {
        const QByteArray chunk = process->readAllStandardError();
        // Keeps the first 65536 bytes: with 65000 held, a chunk of 1000 adds 536. Later chunks are
        // still read, which empties QProcess's own buffer.
        if (errors->size() < errorLimit)
            errors->append(chunk.left(errorLimit - errors->size()));
    });
    QObject::connect(process, &QProcess::started, process, [process, script = request.script.toUtf8()] {
        process->write(script);
        // The shell reads its script until end of input, so without this close it would wait for
        // more and never exit.
        process->closeWriteChannel();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, promise](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // a crash or a broken pipe still ends in finished()
        // A process that failed to start emits no finished(), so this is its only answer.
        answer(promise, {AdminResult::Status::failed, process->errorString()});
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, promise, errors](int exitCode, QProcess::ExitStatus status) {
                         errors->append(process->readAllStandardError().left(errorLimit));
                         if (status != QProcess::NormalExit)
                             answer(promise, {AdminResult::Status::failed, process->errorString()});
                         else
                             answer(promise, PkexecAdminShell::interpret(exitCode, *errors));
                         process->deleteLater();
                     });
    process->start();
}

} // namespace

AdminResult PkexecAdminShell::interpret(int exitCode, const QByteArray &errorOutput)
{
    // Trimming drops the final newline, which would otherwise make the last line taken below an
    // empty one.
    const QString text = QString::fromUtf8(errorOutput).trimmed();
    if (exitCode == 0)
        return {AdminResult::Status::ok, QString()};
    if (exitCode == 126)
        return declined();
    // No agent to ask, or no polkit service to ask it ("Error getting
    // authority"): nobody was asked for a password, so it was not refused.
    if (exitCode == 127 && text.contains(QLatin1String("getting authority"), Qt::CaseInsensitive))
        return {AdminResult::Status::noAuthority, text};
    // The two specific readings of 127 come before the general one, which would swallow them.
    if (exitCode == 127 && text.contains(QLatin1String("authentication agent"), Qt::CaseInsensitive))
        return {AdminResult::Status::noAgent, text};
    if (exitCode == 127)
        return {AdminResult::Status::authenticationFailed, text};
    // The last error line is the message: "a\nb" gives "b", and silence with code 3 gives "exit
    // status 3".
    return {AdminResult::Status::failed,
            text.isEmpty() ? QStringLiteral("exit status %1").arg(exitCode) : text.section(QLatin1Char('\n'), -1)};
}

QFuture<AdminResult> PkexecAdminShell::run(const AdminRequest &request)
{
    const Promise promise = std::make_shared<QPromise<AdminResult>>();
    promise->start();
    QFuture<AdminResult> future = promise->future();
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application there is no main thread to ask on, which counts as a no.
    if (!app) {
        answer(promise, declined());
        return future;
    }
    // The dialog and the process belong to the main thread, whichever thread asks.
    QMetaObject::invokeMethod(
        app,
        [request, promise, app] {
            const AdminConfirmation confirm = adminConfirmation();
            if (!confirm) {
                answer(promise, declined());
                return;
            }
            // A cancelled confirmation skips then() and reaches onCanceled(), so the caller still
            // gets an answer.
            confirm(request)
                .then(app,
                      [request, promise](bool agreed) {
                          if (agreed)
                              launch(request, promise);
                          else
                              answer(promise, declined());
                      })
                .onCanceled(app, [promise] { answer(promise, declined()); });
        },
        Qt::QueuedConnection);
    // The call above is queued even from the main thread, so the future is returned before the
    // user is asked.
    return future;
}

} // namespace platform
