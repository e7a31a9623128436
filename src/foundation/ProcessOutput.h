#pragma once

#include <QMetaType>
#include <QString>

// What a command run through CommandRunner gave back.
struct ProcessOutput
{
    qint32 status = -1;    // exit status; -1 when not started or still running when given up on
    QString out;           // standard output as UTF-8 (invalid sequences replaced), bounded
    QString err;           // standard error, the same way, at most 64 KiB before decoding
    bool launched = false; // the process was started
    bool timedOut = false; // the time limit was reached and the process was stopped

    // One short line for a failed run, by the language rule.
    QString failureText() const;
};

Q_DECLARE_METATYPE(ProcessOutput)
