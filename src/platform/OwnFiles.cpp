/*
 * Replaces or extends a file once its place is known to hold a plain file or nothing. write and
 * append both make the folder first and then call clearPlace, which moves anything else aside.
 * After that, write fills a fresh file beside the target and renames it over, while append opens
 * the target itself and checks the open descriptor again, because the entry may have changed since
 * clearPlace looked.
 */
#include "platform/OwnFiles.h"

#include "platform/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::OwnFiles {

namespace {

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        // write() may take fewer bytes than asked, so each round goes on from where the last one
        // stopped; an interrupted call is repeated.
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

bool makeFolder(const QString &path)
{
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

} // namespace

bool clearPlace(const QString &path, QString *aside)
{
    struct stat st;
    // lstat describes the link itself, so even a link to a plain file fails the S_ISREG test below
    // and is moved.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT;
    if (S_ISREG(st.st_mode))
        return true;
    const QString base = path + QStringLiteral(".aside");
    for (int n = 1; n < 1000; ++n) {
        const QString to = n == 1 ? base : base + QLatin1Char('.') + QString::number(n);
        const FileError moved = renameNoReplace(path, to);
        if (moved.ok()) {
            if (aside)
                *aside = to;
            qWarning("%s was not a plain file; kept as %s", qPrintable(path), qPrintable(to));
            return true;
        }
        // Only a taken name leads to the next one, up to ".aside.999"; another error would just
        // repeat.
        if (moved.code != EEXIST)
            return false;
    }
    return false;
}

bool write(const QString &path, const QByteArray &data)
{
    if (!makeFolder(path) || !clearPlace(path))
        return false;
    // The new file lies in the target's own folder because rename() cannot cross file systems.
    const QString temp = QFileInfo(path).absolutePath() + QStringLiteral("/.") + QFileInfo(path).fileName()
                         + QStringLiteral(".new-") + QString::number(QRandomGenerator::global()->generate64(), 36);
    const QByteArray tempName = QFile::encodeName(temp);
    const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // Flushed before the rename, so that the final name does not come to stand for data that has
    // not reached the disk.
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    ::close(fd);
    // rename() replaces the entry at the place itself: a link planted there
    // meanwhile is replaced, its target never touched.
    if (!written || ::rename(tempName.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(tempName.constData());
        return false;
    }
    return true;
}

bool append(const QString &path, const QByteArray &data)
{
    if (!makeFolder(path) || !clearPlace(path))
        return false;
    // O_NONBLOCK keeps the open from hanging on a FIFO that took the place meanwhile; the fstat
    // check below then refuses whatever is not a plain file.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0)
        return false;
    struct stat st;
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool written = plain && writeAll(fd, data);
    ::close(fd);
    return written;
}

} // namespace platform::OwnFiles
