#pragma once

#include <QString>
#include <QStringList>

// What a zsh line gave back: its status and its standard output.
struct ZshResult
{
    // 0 only when the shell started, finished within its time and exited
    // with 0; otherwise the exit status, or -1 when that status reads 0 (the
    // shell did not start, or was stopped at its time limit).
    qint32 status = -1;
    QString out;
};

// Runs `line` with "/bin/zsh -c" through CommandRunner, keeping at most 2 MiB
// of standard output. `line` is fixed text of the caller; anything that comes
// from outside (names, paths) goes into `arguments`, which the line reads as
// its positional parameters "$1", "$2", ... and which never become part of
// the line's text, so no name or path can change what the line does.
// Synchronous: never call it on the GUI thread.
ZshResult runZsh(const QString &line, const QStringList &arguments, double timeout);
