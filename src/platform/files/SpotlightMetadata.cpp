#include "platform/files/SpotlightMetadata.h"

#include "platform/system/SystemLocations.h"

#include <QFile>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace platform {

std::optional<QDateTime> spotlightLastUsedDate(const QString &bundlePath, const std::optional<QString> &executableName)
{
    // The name comes from the bundle's own property list: one plain file name,
    // never a way out of Contents/MacOS ("." and ".." name folders, not files).
    if (!executableName || executableName->isEmpty() || executableName->contains(QLatin1Char('/')))
        return std::nullopt;
    return programLastUsedDate(systemLocation(bundlePath) + QStringLiteral("/Contents/MacOS/") + *executableName);
}

std::optional<QDateTime> programLastUsedDate(const QString &program)
{
    const QByteArray executable = QFile::encodeName(program);
    struct statvfs volume;
    if (::statvfs(executable.constData(), &volume) != 0 || (volume.f_flag & ST_NOATIME))
        return std::nullopt;
    struct stat st;
    if (::stat(executable.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_atim.tv_sec) * 1000 + st.st_atim.tv_nsec / 1'000'000);
}

} // namespace platform
