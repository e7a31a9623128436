/*
 * Opens the desktop's terminal in a folder, or hands the request to a replacement function when
 * one is set. Setter and opener reach that function through the same mutex.
 */
#include "platform/processes/Terminal.h"

#include <QMutex>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

QMutex &handlerLock()
{
    static QMutex lock;
    return lock;
}

std::function<void(const QString &, const QString &)> &handler()
{
    static std::function<void(const QString &, const QString &)> h;
    return h;
}

} // namespace

void openTerminal(const QString &folder, const QString &application)
{
    std::function<void(const QString &, const QString &)> custom;
    {
        // The handler is copied under the lock and called after its release, so one that calls
        // setTerminalHandler itself does not deadlock on this non-recursive mutex.
        QMutexLocker lock(&handlerLock());
        custom = handler();
    }
    if (custom) {
        custom(folder, application);
        return;
    }
    // Debian's alternatives name the user's chosen terminal x-terminal-emulator.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
    if (program.isEmpty())
        return;
    QProcess::startDetached(program, {}, folder);
}

void setTerminalHandler(std::function<void(const QString &, const QString &)> h)
{
    QMutexLocker lock(&handlerLock());
    handler() = std::move(h);
}

} // namespace platform
