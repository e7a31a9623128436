/*
 * Answers queries about files from lstat alone, unless another CloudItems has been installed. The
 * atomic pointer picks which object shared() returns, so an install affects later calls but not
 * references already handed out.
 */
#include "platform/files/CloudItems.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <sys/stat.h>

namespace platform {

namespace {

std::atomic<CloudItems *> installed{nullptr};

QDateTime fromTimespec(const struct timespec &time)
{
    // Rounds down to the millisecond: 2 s and 1,999,999 ns give 2001. The nanosecond part counts
    // forward even before 1970, so -1 s and 500,000,000 ns give -500.
    return QDateTime::fromMSecsSinceEpoch(qint64(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000, Qt::UTC);
}

} // namespace

CloudItems &CloudItems::shared()
{
    static HostCloudItems host;
    CloudItems *override = installed.load();
    return override ? *override : host;
}

void CloudItems::install(CloudItems *items)
{
    installed.store(items);
}

std::optional<CloudItemValues> HostCloudItems::localValues(const QString &path)
{
    struct stat st
    {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    CloudItemValues values;
    values.isRegularFile = S_ISREG(st.st_mode);
    values.isSymbolicLink = S_ISLNK(st.st_mode);
    // st_blocks counts units of 512 bytes whatever the file system's block size: 8 blocks are 4096
    // bytes. A sparse file can therefore report less than its length.
    const qint64 allocated = qint64(st.st_blocks) * 512;
    values.totalFileAllocatedSize = allocated;
    values.fileAllocatedSize = allocated;
    values.contentAccessDate = fromTimespec(st.st_atim);
    values.contentModificationDate = fromTimespec(st.st_mtim);
    return values;
}

std::optional<CloudItemValues> HostCloudItems::values(const QString &path) const
{
    std::optional<CloudItemValues> values = localValues(path);
    // Set here rather than in localValues(), which leaves the cloud fields absent for its callers
    // to fill.
    if (values)
        values->isUbiquitousItem = false;
    return values;
}

FileError HostCloudItems::evict(const QString &)
{
    return FileError{ENOTSUP};
}

} // namespace platform
