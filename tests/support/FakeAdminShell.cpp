/*
 * Answers administrator requests without a dialog. FakeAdminShell::run logs the request and copies
 * the scripted answer under the lock, then a pool thread waits, declines, or passes the script to
 * runScript, which executes it in a child process. Scope makes a fake the current backend and
 * clears that backend when it ends.
 */
#include "support/FakeAdminShell.h"

#include "platform/processes/ChildProcess.h"

#include <QTemporaryFile>
#include <QThread>
#include <QtConcurrent>

platform::AdminResult FakeAdminShell::runScript(const QString &script)
{
    QTemporaryFile file;
    if (!file.open())
        return {platform::AdminResult::Status::failed, QStringLiteral("no script file")};
    file.write(script.toUtf8());
    // The shell opens the file by name, so text still in Qt's write buffer would be missing from
    // the script.
    file.flush();
    platform::ChildRequest request;
    request.path = QStringLiteral("/bin/sh");
    request.arguments = {file.fileName()};
    // Only a hung script should hit this: on a loaded machine a line that
    // moves hundreds of items can take minutes, and a test never assumes speed.
    request.timeout = 900;
    const platform::ChildResult result = platform::runChild(request);
    if (result.finished && !result.timedOut && result.status == 0)
        return {platform::AdminResult::Status::ok, QString()};
    return {platform::AdminResult::Status::failed, QString::fromUtf8(result.err).trimmed()};
}

QFuture<platform::AdminResult> FakeAdminShell::run(const platform::AdminRequest &request)
{
    bool agreed;
    int delay;
    std::optional<platform::AdminResult::Status> forced;
    {
        QMutexLocker lock(&m_mutex);
        lines.append(request.script);
        prompts.append(request.prompt);
        requests.append(request);
        agreed = accept;
        delay = delayMs;
        forced = forcedStatus;
    }
    // Captures copies instead of the object, so changing accept or delayMs later affects only
    // later calls.
    return QtConcurrent::run([script = request.script, agreed, delay, forced] {
        if (delay > 0)
            QThread::msleep(ulong(delay));
        if (!agreed)
            return platform::AdminResult{platform::AdminResult::Status::declined, QString()};
        // A forced status replaces only the answer: the script has already run and its effects
        // remain.
        platform::AdminResult result = runScript(script);
        if (forced)
            result = {*forced, QStringLiteral("forced by the test")};
        return result;
    });
}

FakeAdminShell::Scope::Scope()
    : m_fake(std::make_shared<FakeAdminShell>())
{
    platform::AdminShellBackend::setCurrent(m_fake);
}

FakeAdminShell::Scope::~Scope()
{
    platform::AdminShellBackend::setCurrent(nullptr);
}
