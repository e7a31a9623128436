#pragma once

#include <QString>
#include <QStringList>

// Archives that will not open as they should: what kind a file is, whether a
// zip archive's names were written in the Chinese Windows encoding (GBK)
// rather than marked as UTF-8, and extracting such an archive with its names read
// right into a new folder beside it. Blocking file work: call it on a worker.
namespace ArchiveRepair {

enum class Kind { zip, rar, sevenZip, other };

// By the file's first bytes.
Kind kindOf(const QString &path);

struct ZipLook
{
    bool readable = false;
    int entries = 0;
    // Some name is not plain ASCII and its entry does not say UTF-8 (flag
    // bit 11 off): such names are read as GBK.
    bool garbled = false;
    // Some name is absolute or climbs out with "..": never extracted.
    bool unsafe = false;
    // The first names as they read decoded.
    QStringList names;
};

ZipLook look(const QString &path);

struct Outcome
{
    bool ok = false;
    QString folder; // the new folder, on success
    QString error;  // why not, on failure
};

// Extracts the zip at `path` with names read as GBK (UTF-8 names stay) into a
// private folder beside it, then renames that to the archive's name (or
// "<name> 2", "<name> 3", …) without ever replacing anything. An archive
// with an unsafe name is refused before anything is written; the archive
// itself is never touched.
Outcome extractAsGbk(const QString &path);

} // namespace ArchiveRepair
