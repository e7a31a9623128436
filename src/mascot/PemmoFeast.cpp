#include "mascot/PemmoFeast.h"

#include "foundation/FS.h"
#include "foundation/UserTrash.h"
#include "platform/MountedVolumes.h"

namespace PemmoFeast {

bool isInTrash(const QString &path)
{
    return isInTrash(path, platform::mountedVolumes());
}

bool isInTrash(const QString &path, const QStringList &volumes)
{
    const QString p = FS::canonicalPath(path);
    QStringList trashes{FS::canonicalPath(UserTrash::folder())};
    const QString perUser = QStringLiteral(".Trashes/") + QString::number(platform::currentUserId());
    for (const QString &volume : volumes) {
        QString base = FS::canonicalPath(volume);
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        trashes.append(FS::canonicalPath(base + perUser));
    }
    for (const QString &trash : trashes) {
        if (p.startsWith(trash + QLatin1Char('/')))
            return true;
    }
    return false;
}

} // namespace PemmoFeast
