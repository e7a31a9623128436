#pragma once

#include "platform/files/FileOps.h"

#include <QString>

namespace platform {

// The user's own folder inside the temporary directory, "<temp>/vesk-<uid>".
// The temporary directory here is shared by every account, so work that
// must stay private (previews of the user's files) and sweeps of leftovers
// happen only in this folder: made 0700 when missing, its rights narrowed to
// 0700 when wider. A link, a non-folder or another account's folder at its
// place is not used (EPERM, or the errno met); `error` says why.
QString privateTemporaryRoot(FileError &error);

} // namespace platform
