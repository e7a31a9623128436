#pragma once

#include <QStringList>

namespace platform {

// This host's own system folders beyond those the product's protection rules
// name for macOS. Paths are in the normalised key form (see FS::normalizePath),
// so /var, /etc and /tmp are not listed here: they already reach the rules as
// /private/var, /private/etc and /private/tmp.

// Folders that may never be removed themselves (what lies inside may be).
QStringList hostProtectedRoots();

// Prefixes ending in "/": everything inside them is the system's own.
QStringList hostSystemPrefixes();

// The application itself as it lies on disk: the bundle on macOS, the
// running executable here.
QString ownBundlePath();

} // namespace platform
