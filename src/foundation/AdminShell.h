#pragma once

#include <QString>

// Runs one shell command line with administrator rights, asking the user
// every time. Callers build the line themselves with every path quoted by
// `quote`, and look at the file system afterwards to learn what happened.
namespace AdminShell {

// True when the user agreed and the line ran and exited with status 0;
// false for every other outcome, which are not told apart. Blocks the
// calling thread while the user is asked and while the line runs.
bool run(const QString &command);

// The text the user is asked with, by the language rule, at call time.
QString prompt();

// `text` as one shell word: in single quotes, each single quote inside
// written as '\'' (quote, backslash, quote, quote).
QString quote(const QString &text);

} // namespace AdminShell
