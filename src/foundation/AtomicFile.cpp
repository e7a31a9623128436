/*
 * Reads, replaces, appends to and removes single files through POSIX calls. A replacement has two
 * steps: writeTemporary fills and syncs a sibling file, then commit renames it over the target and
 * syncs the folder; write chains both. When commit fails it unlinks the temporary file itself, so
 * its caller has nothing to clean up. Where commit, append or remove meets an entry it cannot
 * treat as a plain file, StoreAside moves that entry out of the way.
 */
#include "foundation/AtomicFile.h"

#include "foundation/StoreAside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Shared by writeTemporary and removeStaleTemporaries: the clean-up finds leftovers by this infix,
// so both must use the same text.
const QString kTemporaryInfix = QStringLiteral(".tmp-");

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    // A single write may take fewer bytes than offered: with 10 bytes to go and 4 accepted, the
    // next round offers the remaining 6.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            // Interrupted by a signal before anything was written, so the same range is offered
            // again.
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// A rename lasts through a crash once its folder is synced too. Failure is ignored, because the
// change is already visible by then.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

namespace AtomicFile {

ReadResult read(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: a pipe left at the place must not stall the read.
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // Only a missing entry counts as Absent. A link fails to open because of O_NOFOLLOW and so
        // lands in Unreadable.
        if (errno == ENOENT)
            return {ReadState::Absent, {}};
        return {ReadState::Unreadable, {}};
    }
    struct stat st
    {};
    // The check is made on the open descriptor, not on the path, so the entry examined is the very
    // one read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {ReadState::Unreadable, {}};
    }
    QByteArray bytes;
    // The size is just a hint for the allocation; the loop reads until end of file, even if the
    // file has grown or shrunk since.
    bytes.reserve(qsizetype(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return {ReadState::Unreadable, {}};
        }
        bytes.append(buffer, n);
    }
    ::close(fd);
    return {ReadState::Read, bytes};
}

QString writeTemporary(const QString &path, const QByteArray &bytes)
{
    const QString folder = folderOf(path);
    if (!QDir().mkpath(folder))
        return {};
    // mkostemp needs the six X at the very end and overwrites them in place, so `pattern` holds
    // the real file name after the call.
    QByteArray pattern = QFile::encodeName(path + kTemporaryInfix + QStringLiteral("XXXXXX"));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC); // created 0600, O_EXCL, never through a link
    if (fd < 0)
        return {};
    // The content must reach the disk before commit renames the file; otherwise a crash could
    // leave the final name on incomplete data.
    const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ::close(fd);
    const QString temporary = QFile::decodeName(pattern);
    if (!ok) {
        ::unlink(pattern.constData());
        return {};
    }
    return temporary;
}

bool commit(const QString &temporary, const QString &path)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat st
    {};
    // lstat looks at a link itself rather than its target. When nothing is at the path the call
    // fails and the rename simply creates the entry.
    if (::lstat(target.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !StoreAside::setAside(path)) {
        ::unlink(QFile::encodeName(temporary).constData());
        return false;
    }
    // The temporary file lies in the target's folder, which lets rename swap the entry in one
    // step.
    if (::rename(QFile::encodeName(temporary).constData(), target.constData()) != 0) {
        ::unlink(QFile::encodeName(temporary).constData());
        return false;
    }
    syncFolder(folderOf(path));
    return true;
}

bool write(const QString &path, const QByteArray &bytes)
{
    const QString temporary = writeTemporary(path, bytes);
    return !temporary.isEmpty() && commit(temporary, path);
}

bool append(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(folderOf(path)))
        return false;
    const QByteArray native = QFile::encodeName(path);
    // The first round may meet a foreign entry and set it aside; the second then creates the file.
    // If an entry turns up again, the loop ends with false.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_NONBLOCK: a pipe at the place must not stall the write.
        const int fd = ::open(native.constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
        struct stat st
        {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            // A failed write is not tried again, since part of `bytes` may already be in the file
            // and would appear twice.
            const bool ok = writeAll(fd, bytes);
            ::close(fd);
            return ok;
        }
        if (fd >= 0)
            ::close(fd);
        // Something other than a plain file stands there: keep it, begin anew.
        if (::lstat(native.constData(), &st) != 0 || S_ISREG(st.st_mode) || !StoreAside::setAside(path))
            return false;
    }
    return false;
}

bool remove(const QString &path)
{
    // unlink takes away a link itself, not its target, and an entry that is already gone counts as
    // success.
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
        // A folder at the place is not ours to remove: set it aside instead.
        return StoreAside::setAside(path).has_value();
    }
    syncFolder(folderOf(path));
    return true;
}

void removeStaleTemporaries(const QString &path)
{
    const QFileInfo info(path);
    QDir folder(info.absolutePath());
    // Matches names such as "store.json.tmp-a1B2c3". Hidden is needed for stores whose own name
    // starts with a dot.
    const QStringList names = folder.entryList({info.fileName() + kTemporaryInfix + QLatin1Char('*')},
                                               QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : names)
        ::unlink(QFile::encodeName(folder.filePath(name)).constData());
}

} // namespace AtomicFile
