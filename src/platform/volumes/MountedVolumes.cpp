/*
 * Reads the kernel's mount tables and the user database, and turns them into lists of paths. Both
 * table readers split a line at blanks first and decode the mount point with unescapeMountField
 * afterwards, so a blank inside a path cannot shift the fields. Both keep the first place of a
 * repeated mount point. Nothing is cached: each call reads the host again.
 */
#include "platform/volumes/MountedVolumes.h"

#include <QFile>
#include <QSet>

#include <pwd.h>
#include <unistd.h>

namespace platform {

QString unescapeMountField(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // With "\040" at i = 0 the value is 32, a blank, and i moves to the last digit so that the
        // loop steps past it. A backslash without three octal digits after it is copied as it
        // stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QFile::decodeName(out);
}

QStringList mountedVolumes()
{
    QStringList volumes;
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return {QStringLiteral("/")};
    // /proc files report a size of 0, so QFile::atEnd() is true at once: read
    // the whole table instead.
    const QList<QByteArray> lines = mounts.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2)
            continue;
        const QString point = unescapeMountField(fields[1]);
        if (!volumes.contains(point))
            volumes.append(point);
    }
    return volumes;
}

QStringList pseudoFileSystemMounts(const QByteArray &mountinfo)
{
    // File-system types the kernel makes up from its own state or from memory.
    static const QSet<QByteArray> pseudoTypes{
        "proc",       "sysfs",   "devtmpfs",    "devpts",   "tmpfs",      "ramfs",  "cgroup",    "cgroup2",
        "securityfs", "debugfs", "tracefs",     "configfs", "fusectl",    "mqueue", "hugetlbfs", "pstore",
        "bpf",        "autofs",  "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",   "selinuxfs"};
    QStringList mounts;
    for (const QByteArray &line : mountinfo.split('\n')) {
        // "<id> <parent> <major:minor> <root> <mount point> <options> [<optional>...] - <type> <source> <options>"
        const QList<QByteArray> fields = line.split(' ');
        // The number of optional fields varies, so the type is found from the dash. In "36 35 98:0
        // / /mnt rw - ext4 /dev/sda1 rw" the dash is field 6 and the type field 7. An empty line
        // gives -1 and is skipped.
        const qsizetype separator = fields.indexOf(QByteArray("-"));
        if (fields.size() < 5 || separator < 5 || separator + 1 >= fields.size())
            continue;
        if (!pseudoTypes.contains(fields[separator + 1]))
            continue;
        const QString point = unescapeMountField(fields[4]);
        if (!mounts.contains(point))
            mounts.append(point);
    }
    return mounts;
}

QStringList pseudoFileSystemMounts()
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    return pseudoFileSystemMounts(table.readAll());
}

uint currentUserId()
{
    return uint(getuid());
}

QStringList userVolumeRoots()
{
    const passwd *entry = getpwuid(getuid());
    // An empty name would make "/media/" itself a root, and other users' volumes would then count
    // as this user's.
    if (!entry || !entry->pw_name || !*entry->pw_name)
        return {};
    const QString user = QString::fromLocal8Bit(entry->pw_name);
    return {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user};
}

} // namespace platform
