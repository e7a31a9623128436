#pragma once

#include <QImage>
#include <QString>

// The icon of a file or folder for lists of files and applications, 64 × 64,
// from one process-wide cache of at most 600 entries keyed by path. While an
// entry lives, every look-up of its path returns the same shared image.
class FileIcon
{
public:
    static QImage image(const QString &path);
    static constexpr int kSize = 64;
    static constexpr int kCacheLimit = 600;
};
