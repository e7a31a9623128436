#include "platform/files/Trash.h"

#include "platform/files/TrashInfo.h"
#include "platform/system/HostPlaces.h"
#include "platform/system/SystemLocations.h"
#include "platform/volumes/MountedVolumes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// "report.pdf" → ("report", "pdf"); "archive" and ".hidden" have no extension.
std::pair<QString, QString> splitExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1)
        return {name, QString()};
    return {name.left(dot), name.mid(dot + 1)};
}

// `base` shortened, a whole character at a time, until base + tail takes at
// most `limit` bytes as a file name; empty when even the tail alone is too long.
QString fitted(const QString &base, const QString &tail, qsizetype limit)
{
    const qsizetype room = limit - QFile::encodeName(tail).size();
    if (room < 1)
        return QString();
    QString out = base;
    while (!out.isEmpty() && QFile::encodeName(out).size() > room)
        out.chop(out.size() >= 2 && out.back().isLowSurrogate() ? 2 : 1);
    return out;
}

// The Trash name of `base` with `tail` (" 2.ext", ".ext" or nothing) after it,
// shortened to fit `limit`.
QString trashName(const QString &base, const QString &ext, const QString &tail, qsizetype limit)
{
    QString shortened = fitted(base, tail, limit);
    if (!shortened.isEmpty())
        return shortened + tail;
    // An extension too long to keep goes with the rest of the name.
    const QString number = tail.left(tail.size() - ext.size() - (ext.isEmpty() ? 0 : 1));
    const QString whole = ext.isEmpty() ? base : base + QLatin1Char('.') + ext;
    return fitted(whole, number, limit) + number;
}

QString lastComponent(const QString &path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

// Makes `path` a folder private to the user unless one is there; ENOTDIR
// when something else is.
FileError ensureFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(openablePath(path));
    struct stat st;
    if (stat(native.constData(), &st) == 0)
        return {S_ISDIR(st.st_mode) ? 0 : ENOTDIR};
    if (errno != ENOENT)
        return {errno};
    if (!linkStatus(path).isMissing()) // a dangling link
        return {ENOTDIR};
    if (mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return {errno};
    return {};
}

// A rename refused for lack of permission is the Trash's fault, not the
// item's, when the item's own folder would let it go but the Trash folder
// takes no new entries from this process: the errno that says so, or 0.
int folderRefuses(const QString &folder, const QString &item, const FileError &renamed)
{
    if (!renamed.isPermission())
        return 0;
    const auto refusal = [](const QString &path) {
        const QByteArray native = QFile::encodeName(openablePath(path));
        return faccessat(AT_FDCWD, native.constData(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
    };
    const qsizetype slash = item.lastIndexOf(QLatin1Char('/'));
    if (refusal(slash <= 0 ? QStringLiteral("/") : item.left(slash)) != 0)
        return 0; // the item's own folder holds it: a matter for the administrator
    return refusal(folder);
}

std::optional<dev_t> deviceOf(const QString &path)
{
    struct stat st;
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st.st_dev;
}

} // namespace

Trash Trash::forHome(const QString &home)
{
    const HostPlaces places = HostPlaces::forHome(home);
    return Trash(places.trashRoot(), places.isXdg() ? Style::freedesktop : Style::folder);
}

Trash::Trash(QString root, Style style)
    : m_root(std::move(root))
    , m_style(style)
{
}

QString Trash::itemsFolder() const
{
    return m_style == Style::freedesktop ? m_root + QStringLiteral("/files") : m_root;
}

QStringList Trash::volumeItemFolders(const QString &volume, Style style, uint uid)
{
    const QString top = volume == QLatin1String("/") ? QString() : volume;
    const QString user = QString::number(uid);
    if (style == Style::folder)
        return {top + QStringLiteral("/.Trashes/") + user};
    return {top + QStringLiteral("/.Trash-") + user + QStringLiteral("/files"),
            top + QStringLiteral("/.Trash/") + user + QStringLiteral("/files")};
}

void Trash::sweepOrphanInfo() const
{
    if (m_style != Style::freedesktop)
        return;
    const QString info = m_root + QStringLiteral("/info");
    DIR *dir = opendir(QFile::encodeName(info).constData());
    if (!dir)
        return;
    const time_t cutoff = time(nullptr) - orphanInfoAgeSeconds;
    const QString files = itemsFolder() + QLatin1Char('/');
    static const QLatin1String suffix(".trashinfo");
    while (dirent *entry = readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!name.endsWith(suffix) || name.size() == suffix.size())
            continue;
        struct stat st;
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_mtime > cutoff)
            continue;
        if (linkStatus(files + name.chopped(suffix.size())).isMissing())
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

TrashName Trash::freeName(const QString &name, const QSet<QString> &taken, NameMemory *memory) const
{
    // ENOENT is the only answer that makes a location free; any other error
    // would come back for every number, so it ends the search.
    const QString items = itemsFolder();
    // A name the file system takes: at most NAME_MAX bytes, and in the
    // desktop's Trash room left for the record's ".trashinfo" beside it. A
    // longer one is shortened here; the item keeps its whole name where it
    // came from and gets it back on undo.
    const qsizetype limit = NAME_MAX - (m_style == Style::freedesktop ? qsizetype(sizeof ".trashinfo") - 1 : 0);
    const auto [base, ext] = splitExtension(name);
    QString suffix;
    if (!ext.isEmpty())
        suffix = QLatin1Char('.') + ext;
    const QString first = items + QLatin1Char('/')
                          + (QFile::encodeName(name).size() <= limit ? name : trashName(base, ext, suffix, limit));
    if (!taken.contains(first)) {
        const FileError status = linkStatus(first);
        if (status.isMissing())
            return {first, {}};
        if (!status.ok())
            return {QString(), status};
    }
    for (int n = memory ? memory->m_next.value(name, 2) : 2; n <= maxNameNumber; ++n) {
        const QString candidate =
            items + QLatin1Char('/') + trashName(base, ext, QLatin1Char(' ') + QString::number(n) + suffix, limit);
        if (taken.contains(candidate))
            continue;
        const FileError status = linkStatus(candidate);
        if (status.ok())
            continue;
        if (!status.isMissing())
            return {QString(), status};
        if (memory)
            memory->m_next.insert(name, n + 1);
        return {candidate, {}};
    }
    if (memory)
        memory->m_next.insert(name, maxNameNumber + 1);
    return {QString(), {EEXIST}};
}

QString Trash::freeName(const QString &name, const QSet<QString> &taken) const
{
    return freeName(name, taken, nullptr).location;
}

FileError Trash::ensureRoot() const
{
    if (m_style == Style::folder)
        return ensureFolder(m_root);
    // The data folder above the home's Trash may be missing on a new home.
    if (const qsizetype slash = m_root.lastIndexOf(QLatin1Char('/')); slash > 0)
        QDir().mkpath(m_root.left(slash));
    for (const QString &folder : {m_root, m_root + QStringLiteral("/files"), m_root + QStringLiteral("/info")}) {
        if (const FileError made = ensureFolder(folder); !made.ok())
            return made;
    }
    return {};
}

std::optional<Trash> Trash::volumeTrashFor(const QString &path) const
{
    const QString parent = path.left(std::max<qsizetype>(1, path.lastIndexOf(QLatin1Char('/'))));
    const std::optional<dev_t> itemDevice = deviceOf(parent);
    // The Trash's device: that of its folder, or of the closest folder above
    // it while it is still to be made.
    std::optional<dev_t> trashDevice;
    for (QString folder = itemsFolder(); !trashDevice && folder.size() > 1;
         folder = folder.left(std::max<qsizetype>(1, folder.lastIndexOf(QLatin1Char('/')))))
        trashDevice = deviceOf(folder);
    if (!itemDevice || !trashDevice || *itemDevice == *trashDevice)
        return std::nullopt;
    // The item's volume: the highest folder above it on the same device.
    QString top = parent;
    while (top != QLatin1String("/")) {
        const qsizetype slash = top.lastIndexOf(QLatin1Char('/'));
        const QString up = slash <= 0 ? QStringLiteral("/") : top.left(slash);
        if (deviceOf(up) != itemDevice)
            break;
        top = up;
    }
    const QString base = top == QLatin1String("/") ? QString() : top;
    const uint uid = currentUserId();
    // "$topdir/.Trash/$uid" only under a shared folder with the sticky bit
    // that is not a link, as the desktop's rules ask.
    struct stat st;
    const QByteArray shared = QFile::encodeName(base + QStringLiteral("/.Trash"));
    if (lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX))
        return Trash(base + QStringLiteral("/.Trash/") + QString::number(uid), Style::freedesktop);
    const QString own = base + QStringLiteral("/.Trash-") + QString::number(uid);
    // An existing one must be the user's own folder, not a link.
    if (lstat(QFile::encodeName(own).constData(), &st) == 0 && (!S_ISDIR(st.st_mode) || st.st_uid != uid))
        return std::nullopt;
    return Trash(own, Style::freedesktop);
}

FileError Trash::rootForRun(NameMemory *memory, bool &rootSeen) const
{
    rootSeen = memory && memory->m_rootReady;
    if (rootSeen)
        return {};
    const FileError root = ensureRoot();
    if (root.ok() && memory)
        memory->m_rootReady = true;
    return root;
}

TrashMove Trash::moveWithInfo(const QString &path, NameMemory *memory, bool toOwnVolume) const
{
    if (toOwnVolume) {
        // An item on another volume goes to that volume's Trash, renamed;
        // only when that Trash cannot be used is it copied into this one.
        if (const std::optional<Trash> volume = volumeTrashFor(path)) {
            const TrashMove moved = volume->moveWithInfo(path, nullptr, false);
            if (!moved.trashFault && moved.error.code != EXDEV)
                return moved;
        }
    }
    bool rootSeen = false;
    if (const FileError root = rootForRun(memory, rootSeen); !root.ok())
        return {QString(), root, false, true};
    const QByteArray record = TrashInfo::text(path, QDateTime::currentDateTime());
    const QString name = lastComponent(path);
    QSet<QString> tried;
    for (;;) {
        const TrashName free = freeName(name, tried, memory);
        if (!free.error.ok())
            return {QString(), free.error, false, true};
        const QString &target = free.location;
        const QString info = TrashInfo::infoPathOf(target);
        const QByteArray infoNative = QFile::encodeName(info);
        // The info file first: it reserves the name, and a move cut short
        // after it leaves no item that the desktop could not put back.
        const FileError reserved = TrashInfo::reserve(info, record);
        if (reserved.code == EEXIST) {
            tried.insert(target);
            continue;
        }
        if (reserved.isMissing() && rootSeen) { // the Trash folder is gone
            rootSeen = false;
            if (const FileError root = ensureRoot(); !root.ok())
                return {QString(), root, false, true};
            continue;
        }
        if (!reserved.ok())
            return {QString(), reserved, false, true};
        const FileError renamed = renameNoReplace(path, target);
        if (renamed.ok())
            return {target, {}, false, false, true};
        if (renamed.code == EXDEV) {
            if (toOwnVolume) {
                const CopyMove copied = moveByCopy(path, target);
                if (copied.partial)
                    return {target, copied.error, true};
                if (copied.error.ok())
                    return {target, {}};
                unlink(infoNative.constData());
                if (copied.error.code == EEXIST) {
                    tried.insert(target);
                    continue;
                }
                return {QString(), copied.error};
            }
            unlink(infoNative.constData());
            return {QString(), renamed};
        }
        unlink(infoNative.constData());
        if (renamed.code == EEXIST) {
            tried.insert(target);
            continue;
        }
        if (renamed.isMissing() && rootSeen) {
            rootSeen = false;
            if (const FileError root = ensureRoot(); !root.ok())
                return {QString(), root, false, true};
            continue;
        }
        if (const int refused = folderRefuses(itemsFolder(), path, renamed))
            return {QString(), {refused}, false, true};
        return {QString(), renamed};
    }
}

TrashMove Trash::moveItem(const QString &path, NameMemory *memory) const
{
    if (const int fault = testFault(path))
        return {QString(), {fault}};
    // A folder with a volume mounted somewhere inside stays where it is: a
    // rename would carry the mount along into the Trash, and emptying the
    // Trash would then reach into that volume.
    if (containsMountPoint(path))
        return {QString(), {EXDEV}};
    if (m_style == Style::freedesktop)
        return moveWithInfo(path, memory, true);
    // Within a run the Trash folder is looked at once; should it go meanwhile,
    // the rename says ENOENT and it is looked at again.
    bool rootSeen = false;
    if (const FileError root = rootForRun(memory, rootSeen); !root.ok())
        return {QString(), root, false, true};

    const QString name = lastComponent(path);
    QSet<QString> tried;
    for (;;) {
        const TrashName free = freeName(name, tried, memory);
        if (!free.error.ok())
            return {QString(), free.error, false, true};
        const QString &target = free.location;
        const FileError renamed = renameNoReplace(path, target);
        if (renamed.ok())
            return {target, {}, false, false, true};
        if (renamed.code == EEXIST) { // taken meanwhile: try the next name
            tried.insert(target);
            continue;
        }
        if (renamed.isMissing() && rootSeen) { // the item, or the Trash folder, is gone
            rootSeen = false;
            if (const FileError root = ensureRoot(); !root.ok())
                return {QString(), root, false, true};
            continue;
        }
        if (const int refused = folderRefuses(itemsFolder(), path, renamed))
            return {QString(), {refused}, false, true};
        if (renamed.code != EXDEV)
            return {QString(), renamed};

        // Another device: copy, then remove the original.
        const CopyMove copied = moveByCopy(path, target);
        if (copied.partial)
            return {target, copied.error, true};
        if (copied.error.code == EEXIST) {
            tried.insert(target);
            continue;
        }
        if (!copied.error.ok())
            return {QString(), copied.error};
        return {target, {}};
    }
}

} // namespace platform
