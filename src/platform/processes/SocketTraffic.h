#pragma once

#include <QHash>
#include <QString>

namespace platform {

// The bytes each of the user's processes has moved over TCP so far: the
// kernel's socket records (netlink sock_diag, bytes acknowledged plus bytes
// received of every TCP socket of ours), each socket given to the process
// whose descriptors hold it (/proc/<pid>/fd). UDP and the traffic of other
// users' processes are not counted: the kernel keeps no byte totals for UDP,
// and other users' descriptors cannot be read.
struct ProcessTraffic
{
    QString name;
    qint64 bytes = 0;
};

// Blocking; empty when the kernel cannot be asked.
QHash<qint64, ProcessTraffic> tcpTrafficByProcess(const QString &procRoot = QStringLiteral("/proc"));

// The socket's owner among the processes under `procRoot`: inode → pid, for
// the descriptors readable here ("socket:[<inode>]").
QHash<quint64, qint64> socketOwners(const QString &procRoot);

} // namespace platform
