#pragma once

#include <QString>

#include <functional>

// The file operations of removal: no-replace rename, removal and copy of whole
// trees, and link status. Links are never followed; every failure is reported
// as the errno the system gave.
namespace platform {

// 0 or the errno of a failure. Permission failures are EACCES and EPERM; a
// missing item is ENOENT.
struct FileError
{
    int code = 0;

    bool ok() const { return code == 0; }
    bool isPermission() const;
    bool isMissing() const;
    // The system's own description of the error.
    QString text() const;
};

// rename() that fails with EEXIST instead of replacing an existing target.
FileError renameNoReplace(const QString &from, const QString &to);

// Removes the item at `path` and, for a folder, everything inside it. Links are
// removed, never followed, and nothing outside the item is touched (each folder
// is opened relative to its parent without following links). A volume mounted
// inside is left alone (EXDEV). Carries on past entries it cannot remove and
// reports the first error.
FileError removeItem(const QString &path);

// Copies the item at `from` to `to`, which must not exist (EEXIST otherwise):
// folders with their contents, links as links, modes and modification times kept.
FileError copyItem(const QString &from, const QString &to);

// lstat() of `path`: 0, or the errno (ENOENT when nothing is there).
FileError linkStatus(const QString &path);

// A seam for tests of the deletion paths: when set, every removal and move of
// this layer first asks it with the item's path, and a non-zero errno makes the
// operation fail with that error without touching anything. An empty function
// clears it.
void setFileFaultForTesting(std::function<int(const QString &path)> fault);
// The errno the seam asks for at `path`, or 0 (always 0 when no seam is set).
int testFault(const QString &path);

} // namespace platform
