#include "foundation/StorageWalk.h"
#include "foundation/ScanFolder.h"

#include "foundation/FS.h"
#include "platform/apps/PackageTypes.h"
#include "platform/files/DirectoryAccess.h"
#include "platform/system/SystemLocations.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QThreadPool>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
// Folders down to this depth stay open while their subfolders are walked;
// deeper ones are read and closed, and their subfolders opened by a path
// below the last folder kept open, which is kept short: a folder whose path
// has grown this many bytes beyond it stays open too. That bounds the
// descriptors a walk holds and the length of the paths it opens, however
// deep the tree.
constexpr int kHeldDepth = 96;
constexpr size_t kHeldSpan = 2048;
constexpr unsigned kStatxMask =
    STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_BLOCKS | STATX_MTIME | STATX_ATIME | STATX_BTIME;

std::optional<QDateTime> fromStatx(const struct statx_timestamp &ts)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000, Qt::UTC);
}

QString decode(const std::string &path)
{
    return path.empty() ? QStringLiteral("/") : QFile::decodeName(QByteArray::fromStdString(path));
}

class Walker
{
public:
    Walker(ScanCoverage &coverage, const StorageWalk::Visitor &visit)
        : m_coverage(coverage)
        , m_visit(visit)
    {
    }

    // Walks the open folder `fd` (taken over) whose path is m_path. False
    // when the visitor stopped the walk. `anchorFd` is the last folder above
    // kept open, whose path is the first `anchorLength` bytes of m_path.
    // The folders being walked are kept on a stack of the walk's own rather
    // than on the thread's, so a tree of any depth is walked without
    // overflowing it (a thread's stack holds some ten thousand levels of a
    // recursive walk).
    bool walk(int fd, dev_t device, int depth, int anchorFd, size_t anchorLength)
    {
        std::vector<Level> levels;
        bool going = enter(levels, fd, device, depth, anchorFd, anchorLength);
        while (!levels.empty()) {
            Level &level = levels.back();
            if (!going || level.next == level.subfolders.size()) {
                if (level.dir)
                    closedir(level.dir);
                m_path.resize(level.pathLength);
                levels.pop_back();
                continue;
            }
            const auto &[name, childDevice] = level.subfolders[level.next++];
            m_path.resize(level.pathLength);
            m_path += '/';
            m_path += name;
            const bool held = level.dir != nullptr;
            const int child =
                held ? openat(dirfd(level.dir), name.c_str(), kOpenFlags)
                     : platform::openDirectoryBeneath(level.anchorFd, m_path.c_str() + level.anchorLength + 1);
            if (child < 0) {
                record(m_path);
                continue;
            }
            // The first folder below the held ones becomes the anchor of the deeper ones.
            const int childAnchor = held ? dirfd(level.dir) : level.anchorFd;
            const size_t childAnchorLength = held ? level.pathLength : level.anchorLength;
            going = enter(levels, child, childDevice, level.depth + 1, childAnchor, childAnchorLength);
        }
        return going;
    }

    std::string m_path;

private:
    // A folder whose subfolders are being walked.
    struct Level
    {
        std::vector<std::pair<std::string, dev_t>> subfolders;
        size_t next = 0;
        int depth = 0;
        DIR *dir = nullptr; // open while its subfolders are walked (held)
        int anchorFd = -1;  // the last held folder above, for a folder not held
        size_t anchorLength = 0;
        size_t pathLength = 0; // m_path's length at this folder
    };

    // Visits the entries of the open folder `fd` (taken over) whose path is
    // m_path and puts it on `levels` for the subfolders to descend into.
    // False when the visitor stopped the walk.
    bool enter(std::vector<Level> &levels, int fd, dev_t device, int depth, int anchorFd, size_t anchorLength)
    {
        DIR *dir = fdopendir(fd);
        if (!dir) {
            record(m_path);
            ::close(fd);
            return true;
        }
        const int dfd = dirfd(dir);
        Level level;
        bool going = true;
        while (going) {
            errno = 0;
            const dirent *e = readdir(dir);
            if (!e) {
                if (errno != 0)
                    record(m_path); // the listing broke off; what was read stands
                break;
            }
            if (e->d_name[0] == '.')
                continue; // hidden, and "." and ".."
            WalkEntry entry;
            entry.folder = &m_path;
            entry.name = e->d_name;
            entry.depth = depth;
            entry.folderDevice = device;
            if (statx(dfd, e->d_name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &entry.st) != 0)
                entry.error = errno;
            switch (m_visit(entry)) {
            case StorageWalk::Step::stop:
                going = false;
                break;
            case StorageWalk::Step::descend:
                if (entry.isDirectory() && !entry.isVolume())
                    level.subfolders.emplace_back(e->d_name, makedev(entry.st.stx_dev_major, entry.st.stx_dev_minor));
                break;
            case StorageWalk::Step::pass:
                break;
            }
        }
        // A deep folder is closed before its subfolders are entered, and
        // they are opened below the last folder kept open.
        if (!keepsOpen(depth, anchorLength)) {
            closedir(dir);
            dir = nullptr;
        }
        level.depth = depth;
        level.dir = dir;
        level.anchorFd = anchorFd;
        level.anchorLength = anchorLength;
        level.pathLength = m_path.size();
        levels.push_back(std::move(level));
        return going;
    }

    // Whether the folder at m_path stays open while its subfolders are
    // walked: down to kHeldDepth, and below that whenever its path has grown
    // kHeldSpan bytes beyond the last folder kept open.
    bool keepsOpen(int depth, size_t anchorLength) const
    {
        return depth < kHeldDepth || m_path.size() - anchorLength >= kHeldSpan;
    }

    void record(const std::string &path) { m_coverage.markUnreadable(decode(path)); }

    ScanCoverage &m_coverage;
    const StorageWalk::Visitor &m_visit;
};

} // namespace

bool WalkEntry::isPackage() const
{
    return isDirectory() && platform::isPackageName(name);
}

bool WalkEntry::isVolume() const
{
    if (!isDirectory())
        return false;
    if ((st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (st.stx_attributes & STATX_ATTR_MOUNT_ROOT))
        return true;
    return makedev(st.stx_dev_major, st.stx_dev_minor) != folderDevice;
}

std::optional<QDateTime> WalkEntry::modified() const
{
    if (!readable() || !(st.stx_mask & STATX_MTIME))
        return std::nullopt;
    return fromStatx(st.stx_mtime);
}

std::optional<QDateTime> WalkEntry::accessed() const
{
    if (!readable() || !(st.stx_mask & STATX_ATIME))
        return std::nullopt;
    return fromStatx(st.stx_atime);
}

std::optional<QDateTime> WalkEntry::created() const
{
    if (!readable() || !(st.stx_mask & STATX_BTIME))
        return std::nullopt;
    return fromStatx(st.stx_btime);
}

FileSnapshot WalkEntry::snapshot() const
{
    FileSnapshot s;
    s.device = quint64(makedev(st.stx_dev_major, st.stx_dev_minor));
    s.inode = quint64(st.stx_ino);
    s.directory = S_ISDIR(st.stx_mode);
    s.logicalSize = s.directory ? 0 : qint64(st.stx_size);
    s.modified = fromStatx(st.stx_mtime).value_or(QDateTime());
    return s;
}

QString WalkEntry::path() const
{
    std::string p = *folder;
    p += '/';
    p += name;
    return QFile::decodeName(QByteArray::fromStdString(p));
}

QString WalkEntry::folderPath() const
{
    return decode(*folder);
}

bool WalkEntry::pathIsText() const
{
    return FS::nameRoundTrips(QByteArrayView(name)) && FS::nameRoundTrips(QByteArrayView(*folder));
}

int StorageWalk::openRoot(const QString &given, ScanCoverage &coverage)
{
    const QByteArray native = QFile::encodeName(platform::openablePath(given));
    const int fd = native.isEmpty() ? -1 : FS::openScanFolder(QFile::decodeName(native));
    if (fd < 0 && (native.isEmpty() || errno != ENOENT))
        coverage.markUnreadable(given);
    return fd;
}

bool StorageWalk::run(const QString &root, ScanCoverage &coverage, const Visitor &visit)
{
    const QString given = QDir::cleanPath(root);
    const int fd = openRoot(given, coverage);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        coverage.markUnreadable(given);
        ::close(fd);
        return false;
    }
    Walker walker(coverage, visit);
    // Entries below "/" are "/name", not "//name".
    walker.m_path = given == QLatin1String("/") ? std::string() : QFile::encodeName(given).toStdString();
    walker.walk(fd, st.st_dev, 1, -1, 0);
    return true;
}

QThreadPool &StorageWalk::pool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
        return p;
    }();
    return *pool;
}
