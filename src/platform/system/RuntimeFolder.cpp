#include "platform/system/RuntimeFolder.h"

#include <QFile>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QString userName()
{
    const uid_t uid = geteuid();
    if (const passwd *entry = getpwuid(uid); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(uid);
}

// A folder of this user's only: a real folder (no link), owned by the
// effective user, its rights narrowed to 0700 when they were wider.
bool isPrivateFolder(const QByteArray &path)
{
    struct stat st;
    if (lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    if ((st.st_mode & 07777) != 0700 && chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace

QString ensureRuntimeFolder(const QString &temporaryFolder)
{
    const QString named = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!named.isEmpty())
        return named;
    const QString folder = QDir::cleanPath(temporaryFolder) + QStringLiteral("/runtime-") + userName();
    const QByteArray path = QFile::encodeName(folder);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    if (!isPrivateFolder(path))
        return {};
    qputenv("XDG_RUNTIME_DIR", path);
    return folder;
}

} // namespace platform
