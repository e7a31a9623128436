/*
 * Builds, parses, creates and removes the small text record that goes with a trashed item. The
 * output of text() is meant for reserve(), whose exclusive create claims the name, and
 * originalPath() undoes the encoding text() applied. infoPathOf() works on the path string alone,
 * without touching the disk, and forgetItem() relies on its empty result to leave other items
 * alone. No state is kept between calls.
 */
#include "platform/files/TrashInfo.h"

#include <QFile>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::TrashInfo {

QByteArray text(const QString &originalPath, const QDateTime &deletedAt)
{
    // Everything outside the unreserved characters is escaped, the slashes
    // between components kept, as a URL path is written.
    const QByteArray path = QFile::encodeName(originalPath).toPercentEncoding("/");
    // A line break inside a name is escaped as %0A, so the path always stays on its one line.
    return QByteArrayLiteral("[Trash Info]\nPath=") + path + QByteArrayLiteral("\nDeletionDate=")
           + deletedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + '\n';
}

QString originalPath(const QByteArray &text)
{
    for (const QByteArray &line : text.split('\n')) {
        // Trimming comes before decoding, so a space that belongs to the name, stored as %20,
        // survives.
        if (line.startsWith("Path="))
            return QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(5).trimmed()));
    }
    return QString();
}

FileError reserve(const QString &infoPath, const QByteArray &content)
{
    const QByteArray native = QFile::encodeName(infoPath);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return {errno};
    qsizetype written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as EIO, or the loop would never end. The partial file is
        // removed so that the name is free again.
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(native.constData());
            return {error};
        }
        written += n;
    }
    ::close(fd);
    return {};
}

QString infoPathOf(const QString &itemPath)
{
    QString path = itemPath;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return QString();
    const QString folder = path.left(slash);
    if (!folder.endsWith(QLatin1String("/files")))
        return QString();
    const QString name = path.mid(slash + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    // Dropping five characters keeps the slash: item a in /T/files gives /T/info/a.trashinfo.
    return folder.chopped(5) + QStringLiteral("info/") + name + QStringLiteral(".trashinfo");
}

void forgetItem(const QString &itemPath)
{
    const QString info = infoPathOf(itemPath);
    if (info.isEmpty())
        return;
    const QByteArray native = QFile::encodeName(info);
    struct stat st;
    if (::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::unlink(native.constData());
}

} // namespace platform::TrashInfo
