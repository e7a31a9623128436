#pragma once

#include <QImage>
#include <QString>

namespace platform {

// The desktop's icon for the file or folder at `path`, `size` × `size` pixels.
// A path that does not exist gets the generic file icon; when the desktop has
// no icon theme at all the image is a transparent square.
QImage fileIcon(const QString &path, int size);

} // namespace platform
