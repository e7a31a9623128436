#pragma once

#include <QString>
#include <QStringList>

// File-system helpers shared by every scanner, measurer and remover: where the
// user's folders are (with a test-mode home) and how paths are normalised and
// made canonical for comparison.
namespace FS {

// The user's home folder. VESK_TEST_HOME replaces it, but only in the test
// program (process name "VeskTests"), so the product never honours it.
QString home();

// home + "/Library" + "/" + relative (relative may hold several components).
QString userLibrary(const QString &relative = QString());

// True for paths strictly inside Library/Containers or Library/Group Containers.
bool isInContainers(const QString &path);

// Absolute, dot segments removed, "/private" put before /var, /etc and /tmp,
// no trailing slash (except "/"). A comparison key: never opened as such.
QString normalizePath(const QString &path);

// normalizePath with every link above the last component resolved; the last
// component itself is never resolved, so a link keeps its own path.
QString canonicalPath(const QString &path);

} // namespace FS
