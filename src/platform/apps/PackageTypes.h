#pragma once

namespace platform {

// True when a folder with this name is a package: a folder the system shows
// and treats as one file (an application, a bundle, a document package), so
// that walks of the user's folders do not look inside it. Judged by the
// name's extension, as the system's type table would.
bool isPackageName(const char *name); // NUL-terminated file name

} // namespace platform
