/*
 * Finds how many TCP bytes the current user's processes have moved, by joining two views of the
 * system on the socket inode. The kernel's socket diagnostics give bytes per inode but no process;
 * the descriptor links under /proc give the process. tcpTrafficByProcess() queries IPv4, then
 * IPv6, into one table, then resolves the owners and sums per process. The totals cover sockets
 * that exist at the time of the query, so a process's figure can fall between calls when a
 * connection closes.
 */
#include "platform/processes/SocketTraffic.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// Adds the bytes of every TCP socket of family `family` owned by `uid`, by
// socket inode.
void readFamily(int fd, int family, uid_t uid, QHash<quint64, qint64> &bytes)
{
    struct
    {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.request.sdiag_family = quint8(family);
    message.request.sdiag_protocol = IPPROTO_TCP;
    // Sets every state bit, so sockets are reported whatever their connection state.
    message.request.idiag_states = ~0u;
    // Attribute numbers start at 1 but the mask starts at bit 0, hence the minus one. This asks
    // for the tcp_info that carries the byte counters.
    message.request.idiag_ext = 1 << (INET_DIAG_INFO - 1);
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd, &message, sizeof message, 0, reinterpret_cast<sockaddr *>(&kernel), sizeof kernel) < 0)
        return;
    alignas(nlmsghdr) char buffer[32768];
    for (;;) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        int left = int(got);
        for (auto *header = reinterpret_cast<nlmsghdr *>(buffer); NLMSG_OK(header, left);
             header = NLMSG_NEXT(header, left)) {
            // A dump can span several datagrams. Stopping at its end marker matters, since another
            // recv() on this blocking socket would wait for data that is not coming.
            if (header->nlmsg_type == NLMSG_DONE || header->nlmsg_type == NLMSG_ERROR)
                return;
            const auto *socket = static_cast<const inet_diag_msg *>(NLMSG_DATA(header));
            // Inode 0 means the socket no longer belongs to an open file, so no descriptor could
            // lead to its process.
            if (socket->idiag_uid != uid || socket->idiag_inode == 0)
                continue;
            int attributesLeft = int(header->nlmsg_len - NLMSG_LENGTH(sizeof *socket));
            for (auto *attribute = reinterpret_cast<rtattr *>(const_cast<inet_diag_msg *>(socket) + 1);
                 RTA_OK(attribute, attributesLeft); attribute = RTA_NEXT(attribute, attributesLeft)) {
                if (attribute->rta_type != INET_DIAG_INFO)
                    continue;
                tcp_info info{};
                // The kernel's structure may be shorter or longer than the one compiled in:
                // missing fields stay zero and extra ones are cut off.
                std::memcpy(&info, RTA_DATA(attribute), qMin<size_t>(sizeof info, RTA_PAYLOAD(attribute)));
                bytes[socket->idiag_inode] += qint64(info.tcpi_bytes_acked + info.tcpi_bytes_received);
            }
        }
    }
}

} // namespace

QHash<quint64, qint64> socketOwners(const QString &procRoot)
{
    QHash<quint64, qint64> owners;
    const QStringList pids = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : pids) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (!ok)
            continue;
        const QString folder = QStringLiteral("%1/%2/fd").arg(procRoot, name);
        for (const QString &fd : QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            const QByteArray target = QFile::encodeName(QFile::symLinkTarget(folder + QLatin1Char('/') + fd));
            // symLinkTarget makes "socket:[123]" absolute: look at the file name.
            const qsizetype at = target.lastIndexOf("socket:[");
            if (at < 0 || !target.endsWith(']'))
                continue;
            // The prefix has 8 characters and the "]" one more: "socket:[123]" is 12 long, and 12
            // - 9 leaves the 3 digits.
            const quint64 inode = target.mid(at + 8, target.size() - at - 9).toULongLong(&ok);
            // A socket shared by several processes, such as after a fork, goes to the first one
            // listed, so its bytes are not counted twice.
            if (ok && !owners.contains(inode))
                owners.insert(inode, pid);
        }
    }
    return owners;
}

QHash<qint64, ProcessTraffic> tcpTrafficByProcess(const QString &procRoot)
{
    QHash<qint64, ProcessTraffic> traffic;
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return traffic;
    QHash<quint64, qint64> bytes;
    readFamily(fd, AF_INET, ::geteuid(), bytes);
    readFamily(fd, AF_INET6, ::geteuid(), bytes);
    ::close(fd);
    if (bytes.isEmpty())
        return traffic;
    const QHash<quint64, qint64> owners = socketOwners(procRoot);
    for (auto it = bytes.begin(); it != bytes.end(); ++it) {
        // An inode without a known owner gives 0 and is skipped.
        const qint64 pid = owners.value(it.key());
        if (pid <= 0)
            continue;
        ProcessTraffic &entry = traffic[pid];
        if (entry.name.isEmpty()) {
            QFile comm(QStringLiteral("%1/%2/comm").arg(procRoot).arg(pid));
            if (comm.open(QIODevice::ReadOnly))
                entry.name = QString::fromUtf8(comm.readAll().trimmed());
        }
        entry.bytes += it.value();
    }
    return traffic;
}

} // namespace platform
