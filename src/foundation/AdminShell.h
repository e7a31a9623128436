#pragma once

#include "platform/processes/AdminShellBackend.h"

#include <QFuture>
#include <QString>

// Runs shell lines with administrator rights, asking the user every time.
// Callers build the lines themselves with every path quoted by `quote`, and
// look at the file system afterwards to learn what happened.
namespace AdminShell {

using Result = platform::AdminResult;
using Status = platform::AdminResult::Status;

// Asks the user (naming `itemCount` items and `reason` when given) and runs
// `script` through /bin/sh with administrator rights. The script reaches the
// shell on its standard input, so its size is not limited by the system's
// limit on one argument. Callable from any thread; never blocks.
QFuture<Result> run(const QString &script, int itemCount = 0, const QString &reason = QString());

// The text the user is asked with, by the language rule, at call time.
QString prompt();

// `text` as one shell word: in single quotes, each single quote inside
// written as '\'' (quote, backslash, quote, quote).
QString quote(const QString &text);

// What an unsuccessful result means for an item it left in place, in one
// bilingual sentence: declined, authentication failed, no password prompt
// available on this desktop, or the script's own failure.
QString failureText(const Result &result);

} // namespace AdminShell
