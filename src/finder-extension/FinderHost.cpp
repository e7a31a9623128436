/*
 * Answers the two file system questions through POSIX calls on the encoded path.
 */
#include "finder-extension/FinderHost.h"

#include <QFile>

#include <sys/stat.h>

bool FinderHost::exists(const QString &path) const
{
    struct stat info;
    // stat follows links, so a dangling link counts as missing.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

std::optional<bool> FinderHost::isDirectory(const QString &path) const
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return S_ISDIR(info.st_mode);
}
