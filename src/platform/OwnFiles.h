#pragma once

#include <QByteArray>
#include <QString>

// Writing the program's own files (stores, ledger, logs, crash notes) so
// that nothing is ever written through a symbolic link or into something
// other than a plain file standing at their place: such an entry is set
// aside under "<path>.aside" (then ".aside.2", ".aside.3", ...), as a store
// that cannot be read is kept, and a new file is begun. The folder the file
// lies in is made when missing.
namespace platform::OwnFiles {

// Sets aside what stands at `path` when it is a link or not a plain file.
// True when the place is now free or holds a plain file; the name it went
// to in `aside` when something was moved.
bool clearPlace(const QString &path, QString *aside = nullptr);

// Replaces the whole content of `path` with `data` atomically: a new file
// made beside it (never following a link), flushed, then renamed over the
// place. A crash leaves the old content or the new, never half of it.
bool write(const QString &path, const QByteArray &data);

// Appends `data` to `path`, creating it when missing; opened without
// following a link, and only when it is a plain file.
bool append(const QString &path, const QByteArray &data);

} // namespace platform::OwnFiles
