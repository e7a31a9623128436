/*
 * Reads a file's identity with a single lstat, so all four values describe the same moment; links
 * and folders are refused.
 */
#include "organizer/OrganizeFingerprint.h"

#include "foundation/Lang.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <sys/sysmacros.h>

std::optional<OrganizeFingerprint> OrganizeFingerprint::verify(const QString &path, QString &error)
{
    struct stat st
    {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = Lang::pick("文件已变化或不是普通文件：", "File changed or is not a regular file: ")
                + QFileInfo(path).fileName();
        return std::nullopt;
    }
    OrganizeFingerprint print;
    print.inode = quint64(st.st_ino);
    print.device = quint64(st.st_dev);
    print.bytes = qint64(st.st_size);
    // Cut to whole milliseconds, 5 s and 1999999 ns giving 5001, so the date survives the journal,
    // which rounds to milliseconds.
    print.modified =
        QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, Qt::UTC);
    return print;
}
