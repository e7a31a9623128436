#include "foundation/FileSnapshot.h"

#include "foundation/Lang.h"
#include "platform/files/DirectoryAccess.h"
#include "platform/files/FileOps.h"
#include "platform/system/SystemLocations.h"

#include <QFile>
#include <QHashFunctions>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(platform::openablePath(path));
}

QDateTime fromTimespec(const struct timespec &ts)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000, Qt::UTC);
}

QString unreadableText()
{
    return Lang::pick("目录里有读不了的内容，未核对", "Some contents couldn't be read");
}

QString mountedInsideText()
{
    return Lang::pick("目录里挂载了别的磁盘，已跳过", "Another volume is mounted inside");
}

enum class WalkVerdict { ok, unreadable, otherVolume, changed };

// Folders at this depth and above stay open while their subfolders are
// checked; deeper ones are closed once read, and their subfolders opened
// below the last folder kept open, which is kept short: a folder whose path
// has grown this many bytes beyond it stays open too. That bounds the
// descriptors the walk holds and the paths it opens, however deep the tree.
constexpr int kHeldDepth = 96;
constexpr size_t kHeldSpan = 2048;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A folder of the verification walk whose subfolders are being checked.
struct CheckedFolder
{
    std::vector<std::string> subfolders;
    size_t next = 0;
    int depth = 0;
    DIR *dir = nullptr; // open while its subfolders are checked (held)
    int anchorFd = -1;  // the last folder above kept open, for one not held
    size_t anchorLength = 0;
    size_t pathLength = 0; // the walk's path's length at this folder
};

// Checks the entries of the folder open as `dirFd` (taken over), whose path
// below the top is `path`, and puts it on `folders` for its subfolders.
WalkVerdict checkEntries(std::vector<CheckedFolder> &folders, int dirFd, const std::string &path, int depth,
                         int anchorFd, size_t anchorLength, dev_t device, double cutoff)
{
    DIR *dir = fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return WalkVerdict::unreadable;
    }
    CheckedFolder folder;
    WalkVerdict verdict = WalkVerdict::ok;
    while (verdict == WalkVerdict::ok) {
        errno = 0;
        const struct dirent *entry = readdir(dir);
        if (!entry) {
            if (errno != 0)
                verdict = WalkVerdict::unreadable;
            break;
        }
        const char *name = entry->d_name;
        if ((name[0] == '.' && name[1] == '\0') || (name[0] == '.' && name[1] == '.' && name[2] == '\0'))
            continue;
        struct stat st;
        bool mountPoint = false;
        if (const int e = platform::statEntry(dirfd(dir), name, st, mountPoint)) {
            if (e == ENOENT)
                continue; // vanished during the walk
            verdict = WalkVerdict::unreadable;
            break;
        }
        // A bind mount of a folder of the same volume keeps the device number.
        if (mountPoint || st.st_dev != device) {
            verdict = WalkVerdict::otherVolume;
            break;
        }
        const double ctime = double(st.st_ctim.tv_sec) + double(st.st_ctim.tv_nsec) / 1e9;
        if (ctime > cutoff) {
            verdict = WalkVerdict::changed;
            break;
        }
        if (S_ISDIR(st.st_mode))
            folder.subfolders.emplace_back(name);
    }
    const bool held = depth < kHeldDepth || path.size() - anchorLength >= kHeldSpan;
    if (verdict != WalkVerdict::ok || !held) {
        closedir(dir);
        dir = nullptr;
    }
    if (verdict == WalkVerdict::ok) {
        folder.depth = depth;
        folder.dir = dir;
        folder.anchorFd = anchorFd;
        folder.anchorLength = anchorLength;
        folder.pathLength = path.size();
        folders.push_back(std::move(folder));
    }
    return verdict;
}

// The verification walk: every entry is looked at with lstat (links are never
// followed) and folders are entered depth first, each once all its own
// entries passed; a mount point is never entered. The first failing entry
// decides. The folders being checked are kept on a stack of the walk's own
// rather than on the thread's, so a tree of any depth is verified without
// overflowing it.
WalkVerdict walk(int dirFd, dev_t device, double cutoff)
{
    std::vector<CheckedFolder> folders;
    std::string path; // below the top: "/a/b"
    WalkVerdict verdict = checkEntries(folders, dirFd, path, 0, -1, 0, device, cutoff);
    while (verdict == WalkVerdict::ok && !folders.empty()) {
        CheckedFolder &folder = folders.back();
        if (folder.next == folder.subfolders.size()) {
            if (folder.dir)
                closedir(folder.dir);
            folders.pop_back();
            continue;
        }
        const std::string &name = folder.subfolders[folder.next++];
        path.resize(folder.pathLength);
        path += '/';
        path += name;
        const bool held = folder.dir != nullptr;
        const int childFd =
            held ? openat(dirfd(folder.dir), name.c_str(), kFolderFlags)
                 : platform::openDirectoryBeneath(folder.anchorFd, path.c_str() + folder.anchorLength + 1);
        if (childFd < 0) {
            if (errno == ENOENT)
                continue;
            // A folder we cannot list may hide changes: do not vouch for it.
            verdict = WalkVerdict::unreadable;
            break;
        }
        const int childAnchor = held ? dirfd(folder.dir) : folder.anchorFd;
        const size_t childAnchorLength = held ? folder.pathLength : folder.anchorLength;
        verdict =
            checkEntries(folders, childFd, path, folder.depth + 1, childAnchor, childAnchorLength, device, cutoff);
    }
    for (const CheckedFolder &folder : folders) {
        if (folder.dir)
            closedir(folder.dir);
    }
    return verdict;
}

} // namespace

std::optional<FileSnapshot> FileSnapshot::capture(const QString &path)
{
    int error = 0;
    return capture(path, error);
}

std::optional<FileSnapshot> FileSnapshot::capture(const QString &path, int &error)
{
    std::optional<FileSnapshot> entry = captureEntry(path, error);
    if (entry && entry->link)
        return std::nullopt;
    return entry;
}

std::optional<FileSnapshot> FileSnapshot::captureEntry(const QString &path)
{
    int error = 0;
    return captureEntry(path, error);
}

std::optional<FileSnapshot> FileSnapshot::captureEntry(const QString &path, int &error)
{
    error = 0;
    if (path.isEmpty()) {
        error = ENOENT;
        return std::nullopt;
    }
    struct stat st;
    if (::lstat(nativePath(path).constData(), &st) != 0) {
        error = errno;
        return std::nullopt;
    }
    FileSnapshot s;
    s.link = S_ISLNK(st.st_mode);
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.directory = S_ISDIR(st.st_mode);
    s.logicalSize = s.directory ? 0 : qint64(st.st_size);
    s.modified = fromTimespec(st.st_mtim);
    s.names = quint32(std::min<nlink_t>(st.st_nlink, UINT32_MAX));
    return s;
}

bool FileSnapshot::isUnchanged(const QString &path, const std::optional<FileSnapshot> &recorded)
{
    return capture(path) == recorded;
}

bool FileSnapshot::matchesCurrent(const QString &path, const FileSnapshot &stored)
{
    return matches(captureEntry(path), stored);
}

bool FileSnapshot::matches(const std::optional<FileSnapshot> &now, const FileSnapshot &stored)
{
    if (!now)
        return false;
    if (now->device != stored.device || now->inode != stored.inode || now->directory != stored.directory
        || now->link != stored.link)
        return false;
    if (!now->directory && !stored.directory)
        return now->logicalSize == stored.logicalSize && now->modified == stored.modified;
    return true;
}

std::optional<QString> FileSnapshot::verifyDirectory(const QString &path, const QDateTime &since, quint64 device)
{
    const double cutoff = double(since.toMSecsSinceEpoch()) / 1000.0 + 1.0;
    if (platform::isMountPoint(path))
        return mountedInsideText();
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return unreadableText();
    switch (walk(fd, dev_t(device), cutoff)) {
    case WalkVerdict::ok:
        return std::nullopt;
    case WalkVerdict::unreadable:
        return unreadableText();
    case WalkVerdict::otherVolume:
        return mountedInsideText();
    case WalkVerdict::changed:
        return Lang::pick("目录内容在扫描后有变化，已跳过；请重新扫描",
                          "Folder contents changed after scanning — rescan first");
    }
    return unreadableText();
}

QString FileSnapshot::identityText() const
{
    return QString::number(device) + QLatin1Char(':') + QString::number(inode);
}

size_t qHash(const FileSnapshot &s, size_t seed) noexcept
{
    return qHashMulti(seed, s.device, s.inode, s.logicalSize, s.modified, s.directory, s.link);
}
