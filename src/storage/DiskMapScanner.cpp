#include "storage/DiskMapScanner.h"

#include "foundation/Clock.h"
#include "foundation/FS.h"
#include "foundation/ScanFolder.h"
#include "foundation/StorageWalk.h"
#include "foundation/Task.h"
#include "platform/apps/PackageTypes.h"
#include "platform/system/SystemLocations.h"
#include "platform/volumes/MountedVolumes.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kWidth = 6;

struct Child
{
    QString path;
    bool isDirectory = false; // a folder that is not a package
};

// The folder's children in listing order, without links, ".DS_Store" and the
// kernel's pseudo file systems. The type comes from the listing; only an
// entry the listing does not type is looked at with lstat. False with errno
// set when the folder cannot be listed.
bool listChildren(const QString &folder, QList<Child> &children, ScanCoverage &coverage)
{
    const QByteArray native = QFile::encodeName(platform::openablePath(folder));
    // Never through a link at the folder's place (or, in the home, above it).
    const int fd = native.isEmpty() ? -1 : FS::openScanFolder(QFile::decodeName(native));
    DIR *dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        const int err = native.isEmpty() ? ENOENT : errno;
        if (fd >= 0)
            ::close(fd);
        errno = err;
        return false;
    }
    static const QSet<QString> pseudo = [] {
        const QStringList mounts = platform::pseudoFileSystemMounts();
        return QSet<QString>(mounts.begin(), mounts.end());
    }();
    const QString prefix = folder == QLatin1String("/") ? folder : folder + QLatin1Char('/');
    for (;;) {
        errno = 0;
        const dirent *e = ::readdir(dir);
        if (!e) {
            if (errno != 0) // the listing broke off: what was read is shown, not kept
                coverage.markUnreadable(folder, FS::readErrorText(errno));
            break;
        }
        const char *name = e->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || std::strcmp(name, ".DS_Store") == 0)
            continue;
        const QString path = prefix + QFile::decodeName(name);
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                coverage.markUnreadable(path);
                continue;
            }
            type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
        }
        if (type == DT_LNK || pseudo.contains(path))
            continue;
        // A name that is not valid UTF-8 decodes to text that names other
        // bytes: listed as not checked rather than shown, measured and
        // offered under that text.
        if (!FS::nameRoundTrips(name)) {
            coverage.markUnreadable(path, ScanCoverage::nameNotTextReason());
            continue;
        }
        children.append({path, type == DT_DIR && !platform::isPackageName(name)});
    }
    ::closedir(dir);
    return true;
}

} // namespace

DiskMapScanner::DiskMapScanner(Measurer measure)
    : m_measure(std::move(measure))
{
}

DiskMapScanner &DiskMapScanner::shared()
{
    static DiskMapScanner scanner;
    return scanner;
}

QString DiskMapScanner::key(const QString &folder)
{
    return FS::normalizePath(folder);
}

QFuture<DiskMapScanner::Result> DiskMapScanner::scan(const QString &folder, bool refresh)
{
    return QtConcurrent::run(&StorageWalk::pool(),
                             Task::inherit([this, folder, refresh] { return scanNow(folder, refresh); }));
}

DiskMapScanner::Result DiskMapScanner::scanNow(const QString &folder, bool refresh)
{
    const QString k = key(folder);
    quint64 epoch = 0;
    {
        QMutexLocker lock(&m_mutex);
        if (!refresh) {
            const auto cached = m_cache.constFind(k);
            if (cached != m_cache.cend())
                return *cached;
        }
        epoch = m_epochs.value(k);
    }
    Result result = measure(folder);
    if (Task::isCancelled()) {
        result.coverage.cancelled = true;
        return result;
    }
    QMutexLocker lock(&m_mutex);
    // A folder measured anew (a rescan) or found gone may no longer be what
    // the folders above it counted: their figures are measured again when
    // the map goes up to them.
    if (refresh || result.missing)
        dropAbove(k);
    if (!result.missing && result.coverage.isEmpty() && m_epochs.value(k) == epoch)
        m_cache.insert(k, result);
    return result;
}

DiskMapScanner::Result DiskMapScanner::measure(const QString &folder)
{
    Result result;
    // Taken before the listing, so that whatever changes while the children
    // are measured counts as changed since.
    const QDateTime scannedAt = Clock::shared().now();
    const QString listed = QDir::cleanPath(folder);
    QList<Child> children;
    if (!listChildren(listed, children, result.coverage)) {
        const int err = errno;
        if (err == ENOENT)
            result.missing = true;
        else
            result.coverage.markUnreadable(listed, FS::readErrorText(err));
        return result;
    }

    QStringList paths;
    paths.reserve(children.size());
    for (const Child &c : std::as_const(children))
        paths.append(c.path);
    const QHash<QString, FS::Measurement> measured =
        children.isEmpty() ? QHash<QString, FS::Measurement>() : m_measure(paths, kWidth);

    for (const Child &c : std::as_const(children)) {
        const auto m = measured.constFind(c.path);
        if (m == measured.cend()) {
            result.coverage.markUnreadable(c.path);
            continue;
        }
        result.coverage.markUnreadable(m->coverage.unchecked, m->coverage.reasons, m->coverage.cancelled);
        if (m->bytes == 0 && m->status == FS::Measurement::Status::complete)
            continue;
        result.nodes.append({c.path, m->bytes, c.isDirectory, m->coverage, FileSnapshot::capture(c.path), scannedAt});
    }
    std::stable_sort(result.nodes.begin(), result.nodes.end(),
                     [](const DiskNode &a, const DiskNode &b) { return a.size > b.size; });
    return result;
}

void DiskMapScanner::drop(const QString &k)
{
    m_cache.remove(k);
    ++m_epochs[k];
}

void DiskMapScanner::dropAbove(QString k)
{
    for (qsizetype slash = k.lastIndexOf(QLatin1Char('/')); slash > 0; slash = k.lastIndexOf(QLatin1Char('/'))) {
        k.truncate(slash);
        drop(k);
    }
    if (k != QLatin1String("/"))
        drop(QStringLiteral("/"));
}

void DiskMapScanner::invalidate(const QString &path)
{
    const QString k = key(path);
    QMutexLocker lock(&m_mutex);
    drop(k);
    dropAbove(k);
}

bool DiskMapScanner::isCached(const QString &folder) const
{
    QMutexLocker lock(&m_mutex);
    return m_cache.contains(key(folder));
}
