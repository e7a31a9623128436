#pragma once

#include <QString>

namespace platform {

// Comparison keys put "/private" in front of /var, /etc and /tmp, as the
// product's rules are written for. Where the host has no /private folder, this
// gives back the path that really exists, for opening; keys are never opened.
QString openablePath(const QString &keyPath);

// The user's home folder as the operating system reports it.
QString systemHome();

// The user's temporary folder as the operating system reports it.
QString temporaryDirectory();

} // namespace platform
