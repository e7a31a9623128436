#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// System folders outside the home, under the logical paths the product's
// rules, texts and command lines use ("/Applications", "/Library/...",
// "/System/...", "/private/var/db/receipts", ...). Code keeps the logical
// path everywhere and asks this table only to open or list the place.
//
// In the test program (process "VeskTests") the variable
// VESK_TEST_SYSTEM_ROOT roots every logical system folder in a fixture
// folder; the product never honours it.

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
