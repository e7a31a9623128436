#include "platform/processes/SelfUsage.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <unistd.h>

namespace platform {

SelfUsage SelfUsage::read()
{
    SelfUsage usage;
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        // The name in parentheses may hold spaces: the fields follow the last ')'.
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        // utime and stime are fields 14 and 15, the 12th and 13th after the name.
        const long ticks = ::sysconf(_SC_CLK_TCK);
        if (close > 0 && fields.size() > 12 && ticks > 0)
            usage.cpuMs = (fields[11].toLongLong() + fields[12].toLongLong()) * 1000 / ticks;
    }
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        if (fields.size() > 1)
            usage.residentBytes = fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE);
    }
    return usage;
}

} // namespace platform
