#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The one test of whether a location may be removed. Scanners use it to leave
// protected places out of their results; the deletion engine asks again for
// every item just before removing it. Every comparison is an exact string
// comparison of normalised (and canonical) paths, see FS::normalizePath.
namespace DeletionEngine {

// Fixed system and home folders: each protects only itself.
QSet<QString> protectedRoots();

// Prefixes ending in "/": everything inside them, and each prefix's own
// folder, is protected.
QStringList systemPrefixes();

// The user's excluded paths ("whitelist"), each in three forms: normalised,
// canonical, and with every link resolved. Read afresh on every call.
QStringList userExclusions();

// True when `path` is a fixed system or home folder, lies inside the system's
// own areas, is the application itself or a folder containing it, or is one
// of `exclusions`, inside one, or contains one. Pass `userExclusions()`, or an
// empty list where the user's exclusions do not apply. Judged by the path as
// given and by its canonical form (links above it resolved). Thread-safe.
bool isProtected(const QString &path, const QStringList &exclusions);
// The same test for a place whose two forms are known already: `normal` as
// FS::normalizePath gives it and `canonical` as FS::canonicalPath gives it.
// Reads nothing from the disk.
bool isProtectedPlace(const QString &normal, const QString &canonical, const QStringList &exclusions);

} // namespace DeletionEngine
