#pragma once

#include <QByteArray>
#include <QString>

// Reading and writing the program's own files (settings, stores) without ever
// following a link at their place, and writing them so that a crash leaves
// either the old or the new content, never a mix.
namespace AtomicFile {

enum class ReadState {
    Absent,     // nothing at the place
    Read,       // a regular file, read whole
    Unreadable, // a link, a folder or another non-regular file, or a file that cannot be opened or read
};

struct ReadResult
{
    ReadState state = ReadState::Absent;
    QByteArray bytes;
};

// Opens `path` with O_NOFOLLOW and reads it when it is a regular file.
ReadResult read(const QString &path);

// Writes `bytes` to a new private file beside `path` and syncs it; the path
// of that file, or empty when it could not be written (nothing is left then).
QString writeTemporary(const QString &path, const QByteArray &bytes);
// Renames the temporary file over `path` and syncs the folder. Whatever is at
// `path` that is not a regular file (a link, a folder) is set aside first and
// never written through; when it cannot be set aside nothing is written.
bool commit(const QString &temporary, const QString &path);
// Both steps; false (and `path` untouched) on any failure.
bool write(const QString &path, const QByteArray &bytes);
// Appends `bytes` to the plain file at `path`, made when missing; opened with
// O_NOFOLLOW, so a link, a pipe or another non-regular entry at the place is
// set aside as an unreadable store is and a new file begun.
bool append(const QString &path, const QByteArray &bytes);
// Removes the file at `path` (a regular file or a link, never what a link
// points at); true when nothing is there afterwards.
bool remove(const QString &path);
// Removes temporary files beside `path` left by a write that never finished.
void removeStaleTemporaries(const QString &path);

} // namespace AtomicFile
