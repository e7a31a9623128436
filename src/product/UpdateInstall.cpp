/*
 * Swaps the installed application for a new one, keeping the old one in the stage folder as a way
 * back. With a writable folder, install() does the moves itself through move(), which falls back
 * to copyTree() across file systems. Otherwise it hands adminCommand() to AdminShell and judges
 * the result by the build number then in place.
 */
#include "product/UpdateInstall.h"

#include "foundation/AdminShell.h"
#include "foundation/PropertyList.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Copies the tree at `from` to `to` (which must not exist), keeping links as
// links and each item's mode.
bool copyTree(const QString &from, const QString &to)
{
    struct stat info
    {};
    // lstat() looks at a link itself; stat() would follow it and the copy would hold the target's
    // contents instead.
    if (::lstat(QFile::encodeName(from).constData(), &info) != 0)
        return false;
    if (S_ISLNK(info.st_mode)) {
        char target[4096];
        const ssize_t length = ::readlink(QFile::encodeName(from).constData(), target, sizeof target);
        // readlink() adds no terminating zero, so the length it returns bounds the text.
        return length >= 0 && ::symlink(QByteArray(target, length).constData(), QFile::encodeName(to).constData()) == 0;
    }
    if (S_ISREG(info.st_mode)) {
        if (!QFile::copy(from, to))
            return false;
        return ::chmod(QFile::encodeName(to).constData(), info.st_mode & 07777) == 0;
    }
    // Created open to its owner so that entries can be written into it; a read-only source mode is
    // applied only after the last entry.
    if (!S_ISDIR(info.st_mode) || ::mkdir(QFile::encodeName(to).constData(), 0700) != 0)
        return false;
    const QStringList entries =
        QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : entries)
        if (!copyTree(QDir(from).filePath(name), QDir(to).filePath(name)))
            return false;
    return ::chmod(QFile::encodeName(to).constData(), info.st_mode & 07777) == 0;
}

std::optional<QString> bundleVersion(const QString &app)
{
    const QVariant info = PropertyList::readFile(QDir(app).filePath(QStringLiteral("Contents/Info.plist")));
    const QVariant version = info.toMap().value(QStringLiteral("CFBundleVersion"));
    if (version.typeId() != QMetaType::QString)
        return std::nullopt;
    return version.toString();
}

} // namespace

namespace UpdateInstall {

UpdateError noPermission()
{
    return UpdateError::message("没有权限替换Pemmo，请把它放到「应用程序」或桌面后再试",
                                "No permission to replace Pemmo");
}

std::optional<QString> move(const QString &from, const QString &to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return std::nullopt;
    // Saved at once, since later calls may overwrite errno.
    const int error = errno;
    if (error != EXDEV)
        return systemError(error);
    // Another file system: a copy, then the source goes; a half copy goes too.
    if (!copyTree(from, to)) {
        const int copyError = errno;
        // isDir() follows links, so the second test keeps a link to a folder from being treated as
        // the folder itself.
        QFileInfo(to).isDir() && !QFileInfo(to).isSymLink() ? void(QDir(to).removeRecursively())
                                                            : void(QFile::remove(to));
        return systemError(copyError ? copyError : EIO);
    }
    if (QFileInfo(from).isDir() && !QFileInfo(from).isSymLink())
        QDir(from).removeRecursively();
    else
        QFile::remove(from);
    // The copy is complete by now, so a source that could not be removed is not reported as a
    // failure.
    return std::nullopt;
}

QString adminCommand(const QString &current, const QString &newApp, const QString &backup)
{
    using AdminShell::quote;
    // With A installed, N new and B the backup: A goes to B, then N to A, and if that fails B
    // returns to A. A successful return makes the whole command succeed, so its exit status alone
    // does not prove that N is in place.
    return QStringLiteral("mv ") + quote(current) + u' ' + quote(backup) + QStringLiteral(" && (mv ") + quote(newApp)
           + u' ' + quote(current) + QStringLiteral(" || mv ") + quote(backup) + u' ' + quote(current) + u')';
}

bool parentWritable(const QString &current)
{
    // Asks about the containing folder, because renaming an entry changes the folder, not the
    // application.
    return ::access(QFile::encodeName(QFileInfo(current).absolutePath()).constData(), W_OK) == 0;
}

QFuture<std::optional<UpdateError>> install(const QString &current, const QString &newApp, const QString &stage,
                                            const QString &expectedBuild, bool folderWritable)
{
    const QString backup = QDir(stage).filePath(QStringLiteral("Pemmo-old.app"));
    if (folderWritable) {
        std::optional<UpdateError> outcome;
        if (const std::optional<QString> error = move(current, backup)) {
            // The first move failed, so there is no backup to put back.
            outcome = UpdateError::file(*error);
        } else if (const std::optional<QString> error = move(newApp, current)) {
            // When the old copy cannot go back either, the failure names where it is.
            if (move(backup, current))
                outcome = UpdateError::file(*error + QStringLiteral(" (") + backup + u')');
            else
                outcome = UpdateError::file(*error);
        }
        // These moves ran on the calling thread and are over before the future is returned.
        return QtFuture::makeReadyFuture(outcome);
    }
    return AdminShell::run(adminCommand(current, newApp, backup))
        .then([current, expectedBuild](const AdminShell::Result &result) -> std::optional<UpdateError> {
            // The moves count only when the bundle now in place is the
            // manifest's build; one without a build number is not.
            if (!result.ok() || bundleVersion(current) != expectedBuild)
                return noPermission();
            return std::nullopt;
        });
}

} // namespace UpdateInstall
