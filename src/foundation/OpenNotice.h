#pragma once

#include "foundation/Toast.h"

#include <QString>

// What a button that opens a file says when the file cannot be shown: the
// file is not there yet, or no program on this computer opens it. Both name
// the file's path, so the user can still reach it.
namespace OpenNotice {

// `exists`: whether the file was there when the open was tried.
Toast cannotOpen(const QString &path, bool exists);

} // namespace OpenNotice
