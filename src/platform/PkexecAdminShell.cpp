#include "platform/PkexecAdminShell.h"

#include <QProcess>

namespace platform {

bool PkexecAdminShell::run(const QString &commandLine, const QString &prompt)
{
    const AdminConfirmation confirm = adminConfirmation();
    if (!confirm || !confirm(prompt, commandLine))
        return false;

    // The line goes to the shell as one argument: nothing here re-parses it.
    QProcess process;
    process.setProgram(QStringLiteral("/usr/bin/pkexec"));
    process.setArguments({QStringLiteral("/bin/sh"), QStringLiteral("-c"), commandLine});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        return false;
    // The user may take their time with the password; the line then runs as long as it needs.
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace platform
