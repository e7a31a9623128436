#pragma once

#include <QDir>
#include <QString>

namespace platform {

// The session's private runtime folder (XDG_RUNTIME_DIR), where the program
// keeps its instance socket. A desktop session names one; a plain terminal
// session (ssh, a container) often does not. Then this makes the user's own
// "runtime-<user>" below `temporaryFolder` (0700, the folder Qt itself falls
// back to) and names it in XDG_RUNTIME_DIR, so the program, Qt and the
// processes it starts agree on one place without each warning about it.
// A fallback folder that is a link or belongs to someone else is not used.
// Returns the runtime folder, empty when there is none to use. Call it before
// the application object exists.
QString ensureRuntimeFolder(const QString &temporaryFolder = QDir::tempPath());

} // namespace platform
