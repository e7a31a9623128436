/*
 * Makes or adopts the per-user folder, checking it after mkdir() because an existing entry may be
 * anything. The checks run in order: kind and owner first, then the rights.
 */
#include "platform/files/PrivateTemp.h"

#include "platform/system/SystemLocations.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString privateTemporaryRoot(FileError &error)
{
    error = {};
    const QString folder = temporaryDirectory() + QStringLiteral("/vesk-") + QString::number(geteuid());
    const QByteArray path = QFile::encodeName(folder);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        error = {errno};
        return {};
    }
    struct stat st;
    if (lstat(path.constData(), &st) != 0) {
        error = {errno};
        return {};
    }
    // lstat() reports a link as a link, so one fails the folder test even when it points at a
    // folder.
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        error = {EPERM};
        return {};
    }
    if ((st.st_mode & 07777) != 0700 && chmod(path.constData(), 0700) != 0) {
        error = {errno};
        return {};
    }
    return folder;
}

} // namespace platform
