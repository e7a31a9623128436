#include "platform/MountedVolumes.h"

#include <QFile>

#include <unistd.h>

namespace platform {

namespace {

// /proc/self/mounts writes blanks, tabs, new lines and backslashes in octal.
QString unescapeMountField(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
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

} // namespace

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

uint currentUserId()
{
    return uint(getuid());
}

} // namespace platform
