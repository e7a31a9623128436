#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Where things are on this host: the user's home and temporary folder as the
// operating system reports them, and the system folders outside the home
// under the logical paths the product's rules, texts and command lines use
// ("/Applications", "/Library/...", "/System/...", "/private/var/db/receipts",
// ...). Code keeps the logical path everywhere and asks this table only to
// open or list the place.
//
// In the test program (process "VeskTests") the variable
// VESK_TEST_SYSTEM_ROOT roots every logical system folder in a fixture
// folder; the product never honours it.

// The user's home folder as the operating system reports it.
QString systemHome();

// The user's temporary folder as the operating system reports it.
QString temporaryDirectory();

// Comparison keys put "/private" in front of /var, /etc and /tmp, as the
// product's rules are written for. Where the host has no /private folder, this
// gives back the path that really exists, for opening; keys are never opened.
QString openablePath(const QString &keyPath);

// The logical roots that the table knows.
const QStringList &systemRoots();

// Where `logicalPath` really is on this host: under the fixture root in tests
// when it lies in one of the system roots, otherwise the openable form of the
// path itself. Paths outside the table are returned openable, unchanged.
QString systemLocation(const QString &logicalPath);

// The direct entries of a folder, as logical paths, hidden ones skipped, by
// name. A folder that cannot be listed gives nothing.
QStringList visibleEntries(const QString &logicalFolder);

} // namespace platform
