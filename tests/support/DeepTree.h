#pragma once

#include <QString>

// Trees nested deeper than a path can name: made and removed through open
// folders, one level at a time, as QDir and the shell cannot.
//
// Makes `levels` nested folders "d" below the folder `top` (made when
// missing) and a file "bottom.bin" of `bytes` bytes in the deepest one; the
// file's allocated size, or -1 when the tree could not be made.
qint64 makeDeepTree(const QString &top, int levels, qint64 bytes);
// Removes the folder `top` with the tree makeDeepTree made in it.
void removeDeepTree(const QString &top);
