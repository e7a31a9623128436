#pragma once

#include <QString>

namespace platform {

// The download quarantine mark that keeps a downloaded application from
// opening until the system has checked it. This system keeps it where the
// Mac's file system would, as the extended attribute
// "user.com.apple.quarantine" of the item itself.
namespace Quarantine {

// Whether the item at `path` (not what a link there points at) carries it.
bool isMarked(const QString &path);

// Removes the mark from that one item: not from what a folder holds, never
// through a link. False with `error` set when it could not be removed; an
// item without the mark counts as done.
bool removeMark(const QString &path, QString *error = nullptr);

// Tests: puts the mark on the item.
bool markForTests(const QString &path);

} // namespace Quarantine

} // namespace platform
