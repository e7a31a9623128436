/*
 * Imitates a cloud drive on ordinary local files. mark and makeFile store a cloud state as
 * extended attributes, values overlays them on what the host reports for the file, and evict frees
 * the file's blocks and rewrites the status, so the next values call sees the change. The state
 * lives on disk; only refusals and eviction counts are held in memory, under the mutex.
 */
#include "support/FakeCloudItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

const char *const prefix = "user.vesk.cloud.";

std::optional<QByteArray> attribute(const QString &path, const char *name)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray key = QByteArray(prefix) + name;
    char buffer[64];
    // A value longer than the 64-byte buffer fails with ERANGE and so reads like a missing
    // attribute. The result is not null-terminated, hence the explicit length below.
    const ssize_t length = ::lgetxattr(file.constData(), key.constData(), buffer, sizeof buffer);
    if (length < 0)
        return std::nullopt;
    return QByteArray(buffer, int(length));
}

std::optional<bool> flag(const QString &path, const char *name)
{
    const std::optional<QByteArray> value = attribute(path, name);
    if (!value)
        return std::nullopt;
    // Any text other than "1" is false; nullopt is kept for an attribute that could not be read.
    return *value == "1";
}

void setAttribute(const QString &path, const char *name, const std::optional<QByteArray> &value)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray key = QByteArray(prefix) + name;
    if (value)
        ::lsetxattr(file.constData(), key.constData(), value->constData(), size_t(value->size()), 0);
    else
        ::lremovexattr(file.constData(), key.constData());
}

std::optional<QByteArray> flagText(const std::optional<bool> &value)
{
    if (!value)
        return std::nullopt;
    return QByteArray(*value ? "1" : "0");
}

} // namespace

FakeCloudItems::FakeCloudItems()
{
    install(this);
}

FakeCloudItems::~FakeCloudItems()
{
    install(nullptr);
}

std::optional<platform::CloudItemValues> FakeCloudItems::values(const QString &path) const
{
    // A path without local values ends here, before any attribute is looked at.
    std::optional<platform::CloudItemValues> values = platform::HostCloudItems::localValues(path);
    if (!values)
        return values;
    values->isUbiquitousItem = flag(path, "ubiquitous");
    values->isUploaded = flag(path, "uploaded");
    values->isUploading = flag(path, "uploading");
    values->hasUnresolvedConflicts = flag(path, "conflicts");
    // A missing or unknown status text leaves downloadingStatus as localValues set it.
    if (const std::optional<QByteArray> status = attribute(path, "status")) {
        if (*status == "current")
            values->downloadingStatus = platform::CloudDownloadStatus::current;
        else if (*status == "downloaded")
            values->downloadingStatus = platform::CloudDownloadStatus::downloaded;
        else if (*status == "notDownloaded")
            values->downloadingStatus = platform::CloudDownloadStatus::notDownloaded;
    }
    return values;
}

platform::FileError FakeCloudItems::evict(const QString &path)
{
    {
        QMutexLocker lock(&m_mutex);
        // Counted before the refusal check, so evictions includes refused attempts.
        m_evictions[path] += 1;
        if (m_refused.contains(path))
            return platform::FileError{EBUSY};
    }
    // Punching a hole needs a writable descriptor, and O_NOFOLLOW makes a symbolic link fail
    // instead of emptying its target.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return platform::FileError{errno};
    struct stat st
    {};
    int error = 0;
    // KEEP_SIZE is mandatory with PUNCH_HOLE: a 1 MiB file still has length 1048576 and reads as
    // zeros, but its blocks are gone. Empty files skip the call because fallocate rejects a zero
    // length. errno is saved before close can overwrite it.
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (st.st_size > 0 && ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, st.st_size) != 0)
        error = errno;
    ::close(fd);
    // The status changes only once the space is really released, so a failed eviction leaves the
    // file's recorded state alone.
    if (error == 0)
        setAttribute(path, "status", QByteArray("notDownloaded"));
    return platform::FileError{error};
}

void FakeCloudItems::mark(const QString &path, const State &state)
{
    setAttribute(path, "ubiquitous", flagText(state.ubiquitous));
    setAttribute(path, "status", state.status ? std::optional<QByteArray>(state.status->toUtf8()) : std::nullopt);
    setAttribute(path, "uploaded", flagText(state.uploaded));
    setAttribute(path, "uploading", flagText(state.uploading));
    setAttribute(path, "conflicts", flagText(state.conflicts));
}

QString FakeCloudItems::makeFile(const QString &path, qint64 bytes, const QDateTime &lastUsed, const State &state)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        // posix_fallocate also rejects a zero length; with no bytes the file simply stays empty.
        if (bytes > 0)
            ::posix_fallocate(fd, 0, bytes);
        ::close(fd);
    }
    mark(path, state);
    // Dates come last because truncating and reserving space both update the modification time.
    setDates(path, lastUsed, lastUsed);
    return path;
}

void FakeCloudItems::setDates(const QString &path, const QDateTime &accessed, const QDateTime &modified)
{
    const auto spec = [](const QDateTime &date) {
        const qint64 ms = date.toMSecsSinceEpoch();
        struct timespec time
        {};
        // Splits milliseconds into seconds and nanoseconds: 1500 ms gives tv_sec 1 and tv_nsec
        // 500000000.
        time.tv_sec = time_t(ms / 1000);
        time.tv_nsec = long(ms % 1000) * 1'000'000;
        return time;
    };
    const struct timespec times[2] = {spec(accessed), spec(modified)};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

qint64 FakeCloudItems::allocated(const QString &path)
{
    struct stat st
    {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // st_blocks counts 512-byte units whatever the file system's block size, so 8 blocks are 4096
    // bytes. A path that cannot be examined gives -1, distinct from 0 for a file without blocks.
    return qint64(st.st_blocks) * 512;
}

void FakeCloudItems::refuse(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    // Nothing removes the entry, so the path stays refused as long as this object lives.
    m_refused.insert(path);
}

int FakeCloudItems::evictions(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    return m_evictions.value(path);
}
