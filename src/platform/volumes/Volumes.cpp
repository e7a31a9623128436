#include "platform/volumes/Volumes.h"

#include "platform/system/SystemLocations.h"

#include <QFile>
#include <atomic>
#include <sys/statvfs.h>

namespace platform {

namespace {
std::atomic<const Volumes *> installed{nullptr};
}

VolumeCapacity Volumes::capacity(const QString &path) const
{
    VolumeCapacity result;
    struct statvfs info
    {};
    if (::statvfs(QFile::encodeName(openablePath(path)).constData(), &info) != 0)
        return result;
    result.ok = true;
    const qint64 unit = info.f_frsize ? qint64(info.f_frsize) : qint64(info.f_bsize);
    result.total = qint64(info.f_blocks) * unit;
    result.available = qint64(info.f_bavail) * unit;
    // This host has no separate figure for space that purgeable data would
    // give up for an important write.
    return result;
}

const Volumes &Volumes::shared()
{
    static const Volumes host;
    const Volumes *override = installed.load();
    return override ? *override : host;
}

void Volumes::install(const Volumes *volumes)
{
    installed.store(volumes);
}

} // namespace platform
