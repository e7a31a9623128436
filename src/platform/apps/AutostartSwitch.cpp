/*
 * Turns an autostart entry off or on by rewriting its text into a file in the user's folder.
 * setHidden picks the source, reads it whole, passes it through withHidden and renames a finished
 * temporary file over the target. userCopy fixes that target, so a second switch starts from the
 * result of the first.
 */
#include "platform/apps/AutostartSwitch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::AutostartSwitch {

namespace {

// Gives the key without blanks around it: "Hidden = true" gives "Hidden". A line without "=" or
// starting with it gives an empty key, which matches nothing.
QByteArray keyOf(const QByteArray &line)
{
    const qsizetype eq = line.indexOf('=');
    return eq <= 0 ? QByteArray() : line.left(eq).trimmed();
}

} // namespace

QString userCopy(const QString &entryFile, const QString &userFolder)
{
    return userFolder + QLatin1Char('/') + QFileInfo(entryFile).fileName();
}

QByteArray withHidden(const QByteArray &text, bool hidden)
{
    const QByteArray hiddenLine = QByteArrayLiteral("Hidden=") + (hidden ? "true" : "false");
    QList<QByteArray> lines = text.split('\n');
    const bool endsWithNewline = text.endsWith('\n');
    // Text ending in a newline splits into one empty last piece. Dropping it here lets the final
    // join add exactly one newline back.
    if (endsWithNewline)
        lines.removeLast();
    qsizetype mainGroup = -1;
    bool inMain = false;
    bool wroteHidden = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray trimmed = lines.at(i).trimmed();
        if (trimmed.startsWith('[')) {
            inMain = trimmed == "[Desktop Entry]";
            if (inMain && mainGroup < 0)
                mainGroup = i;
            continue;
        }
        if (!inMain || trimmed.startsWith('#'))
            continue;
        const QByteArray key = keyOf(trimmed);
        if (key == "Hidden") {
            // One Hidden key: the first one set, any repeat dropped.
            if (wroteHidden) {
                // The removal moves the next line to index i; stepping back keeps the loop from
                // skipping it.
                lines.removeAt(i--);
                continue;
            }
            lines[i] = hiddenLine;
            wroteHidden = true;
        } else if (key == "X-GNOME-Autostart-enabled") {
            lines[i] = QByteArrayLiteral("X-GNOME-Autostart-enabled=") + (hidden ? "false" : "true");
        }
    }
    if (!wroteHidden) {
        if (mainGroup < 0) {
            lines.prepend(QByteArrayLiteral("[Desktop Entry]"));
            mainGroup = 0;
        }
        // Directly below the first main header the key cannot fall into a later group: "[Desktop
        // Entry]", "Name=A" becomes "[Desktop Entry]", "Hidden=true", "Name=A".
        lines.insert(mainGroup + 1, hiddenLine);
    }
    return lines.join('\n') + '\n';
}

FileError setHidden(const QString &entryFile, const QString &userFolder, bool hidden)
{
    // Each failed step gives its errno; the caller words it in the
    // session's language.
    const auto failed = [] { return FileError{errno != 0 ? errno : EIO}; };
    const QString target = userCopy(entryFile, userFolder);
    const QString sourcePath = QFileInfo::exists(target) ? target : entryFile;
    const int fd = ::open(QFile::encodeName(sourcePath).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return failed();
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        // Taken before close, which may change errno.
        const FileError error = failed();
        ::close(fd);
        return error;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileError{S_ISDIR(st.st_mode) ? EISDIR : EINVAL};
    }
    QFile source;
    if (!source.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileError{EIO};
    }
    const QByteArray text = source.readAll();
    source.close();

    // Cleared so that a Qt call failing without setting errno reports EIO, not the leftover of an
    // earlier call.
    errno = 0;
    if (!QDir().mkpath(userFolder))
        return QFileInfo::exists(userFolder) ? FileError{ENOTDIR} : failed();
    // Written aside and renamed into place: a crash never leaves half an
    // entry, and a link at the place (to the system's entry, say) is
    // replaced, never written through.
    QTemporaryFile out(userFolder + QStringLiteral("/.autostart-XXXXXX"));
    errno = 0;
    if (!out.open())
        return failed();
    const QByteArray updated = withHidden(text, hidden);
    errno = 0;
    // The data reaches the disk before the rename makes it visible under the target's name.
    if (out.write(updated) != updated.size() || !out.flush() || ::fsync(out.handle()) != 0)
        return failed();
    // A temporary file starts out readable by its owner only; the entry gets mode 0644.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                       | QFileDevice::ReadOther);
    if (::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return failed();
    // Until here each early return lets the destructor remove the temporary file; after the rename
    // its old name no longer exists.
    out.setAutoRemove(false);
    return {};
}

} // namespace platform::AutostartSwitch
