/*
 * Walks each root depth first through folder descriptors, so a child is opened relative to its
 * already open parent, and gathers the full paths of matching regular files into one shared list.
 * A folder that cannot be opened is passed over, so the result may be partial without saying so.
 * Sorting happens once, after the last root.
 */
#include "platform/files/LogFiles.h"

#include <QFile>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool isLogFileName(const QString &name)
{
    // The end anchor makes the suffixes count in order: "x.log.2.gz" matches as ".log", ".2",
    // ".gz", while "x.log.txt" does not.
    static const QRegularExpression pattern(QStringLiteral(R"(\.log(\.\d+)?(\.old)?(\.(gz|xz|bz2|zst))?$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

namespace {

void collect(int parentFd, const QByteArray &name, const QString &path, int depth, bool inLogFolder, QStringList &out)
{
    const int fd = parentFd < 0 ? ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                                : ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    // From here the stream owns fd, and closedir() closes it; only a failed fdopendir() leaves
    // that to us.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat st;
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const QString childName = QFile::decodeName(entry->d_name);
        const QString child = path + QLatin1Char('/') + childName;
        if (S_ISREG(st.st_mode)) {
            if (inLogFolder || isLogFileName(childName))
                out.append(child);
        } else if (S_ISDIR(st.st_mode) && depth > 0) {
            const bool logFolder = childName.compare(QLatin1String("log"), Qt::CaseInsensitive) == 0
                                   || childName.compare(QLatin1String("logs"), Qt::CaseInsensitive) == 0;
            // The flag is passed down, so below "logs" every regular file counts at any remaining
            // depth.
            collect(fd, QByteArray(entry->d_name), child, depth - 1, inLogFolder || logFolder, out);
        }
    }
    ::closedir(dir);
}

} // namespace

QStringList findLogFiles(const QStringList &roots, int depth)
{
    QStringList out;
    for (const QString &root : roots)
        collect(-1, QFile::encodeName(root), root, depth, false, out);
    out.sort();
    return out;
}

} // namespace platform
