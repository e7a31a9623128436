#include "foundation/FS.h"

#include "foundation/Lang.h"

#include "platform/processes/ProcessInfo.h"
#include "platform/system/HostPlaces.h"
#include "platform/system/SystemLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace FS {

QString home()
{
    // The product ignores the variable; tests set it per case.
    const QString test = platform::testFolderOverride("VESK_TEST_HOME");
    if (!test.isEmpty())
        return test;
    static const QString real = QDir::cleanPath(platform::systemHome());
    return real;
}

QString userLibrary(const QString &relative)
{
    QString path = home() + QStringLiteral("/Library");
    if (!relative.isEmpty())
        path += QLatin1Char('/') + relative;
    return QDir::cleanPath(path);
}

bool isInContainers(const QString &path)
{
    const QString p = QDir::cleanPath(QDir(QStringLiteral("/")).absoluteFilePath(path));
    return p.startsWith(userLibrary(QStringLiteral("Containers")) + QLatin1Char('/'))
           || p.startsWith(userLibrary(QStringLiteral("Group Containers")) + QLatin1Char('/'));
}

QString normalizePath(const QString &path)
{
    QString p = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    for (const char *root : {"/var", "/etc", "/tmp"}) {
        const QString r = QString::fromLatin1(root);
        if (p == r || p.startsWith(r + QLatin1Char('/'))) {
            p.prepend(QStringLiteral("/private"));
            break;
        }
    }
    if (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

namespace {

// realpath(3) of `path`, the kernel's own reading of it ("..", links and all);
// empty when it cannot be resolved.
QString realPath(const QString &path)
{
    char *resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!resolved)
        return QString();
    QString out = QFile::decodeName(resolved);
    ::free(resolved);
    return out;
}

// Resolves links in an existing prefix of `path` and appends the rest as is.
// The prefix is resolved as the kernel resolves it, so a ".." after a link
// climbs from the link's target, not from the link's own folder.
QString resolveAsFarAsPossible(const QString &path)
{
    QString existing = path;
    QStringList rest;
    while (!existing.isEmpty() && existing != QLatin1String("/")) {
        const QString canonical = realPath(existing);
        if (!canonical.isEmpty()) {
            existing = canonical;
            break;
        }
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        rest.prepend(existing.mid(slash + 1));
        existing = slash <= 0 ? QStringLiteral("/") : existing.left(slash);
    }
    QString out = existing;
    for (const QString &component : rest) {
        if (!out.endsWith(QLatin1Char('/')))
            out += QLatin1Char('/');
        out += component;
    }
    return out;
}

// The absolute form of `path` with repeated and trailing slashes dropped but
// "." and ".." kept: the text the kernel will walk.
QString kernelText(const QString &path)
{
    QString p = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    while (p.contains(QLatin1String("//")))
        p.replace(QLatin1String("//"), QLatin1String("/"));
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

} // namespace

bool isAtOrUnder(const QString &path, const QSet<QString> &places)
{
    for (QString at = path; !at.isEmpty();) {
        if (places.contains(at))
            return true;
        const qsizetype slash = at.lastIndexOf(u'/');
        if (slash <= 0)
            return slash == 0 && at.size() > 1 && places.contains(QStringLiteral("/"));
        at.truncate(slash);
    }
    return false;
}

QString canonicalPath(const QString &path)
{
    return CanonicalCache().canonical(path);
}

QString CanonicalCache::canonical(const QString &path)
{
    const QString raw = kernelText(path);
    if (raw == QLatin1String("/"))
        return raw;
    const qsizetype slash = raw.lastIndexOf(QLatin1Char('/'));
    const QString parent = slash <= 0 ? QStringLiteral("/") : raw.left(slash);
    const QString last = raw.mid(slash + 1);
    if (last == QLatin1String(".") || last == QLatin1String(".."))
        return normalizePath(resolveAsFarAsPossible(platform::openablePath(normalizeRoot(raw))));
    auto it = m_parents.constFind(parent);
    if (it == m_parents.cend()) {
        QString resolved = resolvedFolder(platform::openablePath(normalizeRoot(parent)));
        resolved = normalizePath(resolved);
        if (!resolved.endsWith(QLatin1Char('/')))
            resolved += QLatin1Char('/');
        it = m_parents.insert(parent, resolved);
    }
    return *it + last;
}

QString CanonicalCache::resolvedFolder(const QString &folder)
{
    if (folder.isEmpty() || folder == QLatin1String("/"))
        return QStringLiteral("/");
    if (const auto it = m_resolved.constFind(folder); it != m_resolved.cend())
        return *it;
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    const QString last = folder.mid(slash + 1);
    QString resolved;
    if (slash < 0 || last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..")) {
        resolved = resolveAsFarAsPossible(folder); // the kernel's own reading of dots
    } else {
        // The parent resolved (once per folder), then only the last
        // component looked at: a link is resolved all the way, anything
        // else (a folder, a missing or unreachable entry) is appended as it
        // is, as resolving the whole path would have it.
        const QString base = resolvedFolder(slash == 0 ? QStringLiteral("/") : folder.left(slash));
        const QString joined = (base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/')) + last;
        char target[1];
        if (::readlink(QFile::encodeName(joined).constData(), target, sizeof target) >= 0)
            resolved = resolveAsFarAsPossible(joined);
        else
            resolved = joined;
    }
    m_resolved.insert(folder, resolved);
    return resolved;
}

QString CanonicalCache::normalizeRoot(const QString &raw)
{
    // "/tmp/x" and "/private/tmp/x" name one place; the key form carries
    // "/private", which openablePath maps back where the host has none.
    for (const char *root : {"/var", "/etc", "/tmp"}) {
        const QString r = QString::fromLatin1(root);
        if (raw == r || raw.startsWith(r + QLatin1Char('/')))
            return QStringLiteral("/private") + raw;
    }
    return raw;
}

bool hasDotComponents(const QString &path)
{
    for (const QStringView part : QStringView(path).split(QLatin1Char('/'))) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return true;
    }
    return false;
}

QString lastComponent(const QString &path)
{
    QStringView p(path);
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1).toString();
}

QString tildePath(const QString &path)
{
    const QString h = home();
    if (h.isEmpty() || h == QLatin1String("/"))
        return path;
    // Only a leading home folder, as a whole component: with home "/home/al",
    // "/home/alice" is someone else's folder and stays as it is.
    if (path == h)
        return QStringLiteral("~");
    if (path.startsWith(h) && path.at(h.size()) == QLatin1Char('/'))
        return QLatin1Char('~') + path.mid(h.size());
    return path;
}

} // namespace FS

// --- Temporary folders, Full Disk Access and small helpers -----------------------

namespace FS {

QStringList userTempRoots()
{
    const QString temp = QDir::cleanPath(platform::temporaryDirectory());
    const qsizetype slash = temp.lastIndexOf(QLatin1Char('/'));
    const QString parent = slash <= 0 ? QString() : temp.left(slash);
    return {temp, parent + QStringLiteral("/C")};
}

bool probeFullDiskAccess()
{
    // A Linux home has no Full Disk Access: the account's own rights decide
    // what can be read, so there is nothing to grant.
    if (platform::HostPlaces::forHome(home()).isXdg())
        return true;
    for (const char *relative :
         {"Application Support/com.apple.TCC/TCC.db", "Safari/CloudTabs.db", "Safari/Bookmarks.plist"}) {
        const QByteArray path = QFile::encodeName(userLibrary(QString::fromLatin1(relative)));
        struct stat st;
        if (lstat(path.constData(), &st) != 0 && errno == ENOENT)
            continue;
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }
    const QByteArray safari = QFile::encodeName(userLibrary(QStringLiteral("Safari")));
    const int fd = ::open(safari.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

namespace {
std::atomic<bool> g_fullDiskAccess{false};
std::once_flag g_fullDiskAccessProbed;
} // namespace

bool hasFullDiskAccess()
{
    std::call_once(g_fullDiskAccessProbed, [] { g_fullDiskAccess.store(probeFullDiskAccess()); });
    return g_fullDiskAccess.load();
}

void setHasFullDiskAccess(bool granted)
{
    std::call_once(g_fullDiskAccessProbed, [] {}); // a later first read must not probe over it
    g_fullDiskAccess.store(granted);
}

QString fullDiskAccessSettingsMissing()
{
    return Lang::pick("这台电脑的系统设置里没有「完全磁盘访问权限」，只能检查你的账户可读取的位置。",
                      "This system has no Full Disk Access setting; only places your account can read are checked.");
}

std::optional<QDateTime> modificationDate(const QString &path)
{
    const QFileInfo info(platform::openablePath(path));
    const QDateTime date = info.lastModified();
    if (!info.exists() || !date.isValid())
        return std::nullopt;
    return date;
}

bool isNoSuchFile(const std::error_code &error)
{
    return error == std::errc::no_such_file_or_directory;
}

std::unique_ptr<QFile> openForReading(const QString &path, std::error_code &error)
{
    const QByteArray native = QFile::encodeName(platform::openablePath(path));
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category());
        return nullptr;
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = std::make_error_code(std::errc::io_error);
        return nullptr;
    }
    error.clear();
    return file;
}

QString fromCBytes(const char *bytes, qsizetype size)
{
    const void *nul = size > 0 ? std::memchr(bytes, 0, size_t(size)) : nullptr;
    const qsizetype length = nul ? static_cast<const char *>(nul) - bytes : std::max<qsizetype>(size, 0);
    return QString::fromUtf8(bytes, length);
}

bool nameRoundTrips(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (uchar(c) >= 0x80)
            return QFile::encodeName(QFile::decodeName(bytes.toByteArray())) == bytes;
    }
    return true; // plain ASCII, the common case, reads the same in any encoding
}

QStringList hexPairs(const QByteArray &digest)
{
    QStringList pairs;
    pairs.reserve(digest.size());
    for (const char byte : digest)
        pairs.append(QString::asprintf("%02x", unsigned(static_cast<unsigned char>(byte))));
    return pairs;
}

} // namespace FS
