/*
 * Walks the process folders of a /proc tree and turns their text files into records, processor
 * shares and graphics times. read() looks up the boot time, tick rate and page size once, then
 * parseStat() combines them with one stat line at a time. The share functions hold no state: a
 * caller keeps two readings and passes both in with the time between them. A process that cannot
 * be read is left out rather than reported as an error. openProcessStartedAt() uses the same
 * parser on the live /proc to tie a handle to a recorded start time.
 */
#include "platform/processes/ProcessTable.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Reads a small /proc file below `dir` into `buffer`; false when it cannot be
// opened (the process ended meanwhile).
bool readAt(int dir, const char *path, QByteArray &buffer)
{
    const int fd = ::openat(dir, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    buffer.resize(1024);
    qsizetype used = 0;
    for (;;) {
        // Doubling a full buffer (1024, 2048, ...) keeps the requested size above zero; a read of
        // zero bytes would return 0 and look like the end of the file.
        if (used == buffer.size())
            buffer.resize(buffer.size() * 2);
        const ssize_t got = ::read(fd, buffer.data() + used, size_t(buffer.size() - used));
        if (got <= 0)
            break;
        used += got;
    }
    ::close(fd);
    buffer.truncate(used);
    // An empty file counts as a failure too, so the caller gets a buffer with at least one byte.
    return used > 0;
}

bool allDigits(const char *name)
{
    if (!*name)
        return false;
    for (const char *c = name; *c; ++c)
        if (*c < '0' || *c > '9')
            return false;
    return true;
}

// Gives 0 when the file or its btime line is missing; start times computed from that count from
// boot instead of from 1970.
qint64 readBootTime(const QString &procRoot)
{
    QFile stat(procRoot + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : stat.readAll().split('\n'))
        if (line.startsWith("btime "))
            return line.mid(6).trimmed().toLongLong();
    return 0;
}

} // namespace

ProcessTable::ProcessTable(QString procRoot)
    : m_procRoot(std::move(procRoot))
{
}

long ProcessTable::ticksPerSecond()
{
    // Asked once per process and kept; 100 stands in when the system gives no positive value, so
    // callers can divide by the result.
    static const long ticks = [] {
        const long value = ::sysconf(_SC_CLK_TCK);
        return value > 0 ? value : 100L;
    }();
    return ticks;
}

qint64 ProcessTable::bootTime() const
{
    return readBootTime(m_procRoot);
}

std::optional<ProcessRecord> ProcessTable::parseStat(const QByteArray &line, qint64 bootTime, long ticksPerSecond,
                                                     long pageSize)
{
    const qsizetype open = line.indexOf('(');
    const qsizetype close = line.lastIndexOf(')');
    // Requires a number before the name and at least one character after the ")" and its space, so
    // the slicing below stays inside the line.
    if (open <= 0 || close < open || close + 2 >= line.size())
        return std::nullopt;
    ProcessRecord record;
    bool ok = false;
    record.pid = line.left(open).trimmed().toLongLong(&ok);
    if (!ok || record.pid <= 0)
        return std::nullopt;
    record.name = QString::fromUtf8(line.mid(open + 1, close - open - 1));
    // After the name: state(0) ppid(1) … utime(11) stime(12) … starttime(19)
    // vsize(20) rss(21), counted from the state.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // The highest index used below is 21, so 22 fields are the minimum.
    if (fields.size() < 22)
        return std::nullopt;
    bool okUser = false, okSystem = false, okStart = false, okRss = false;
    const quint64 user = fields.at(11).toULongLong(&okUser);
    const quint64 system = fields.at(12).toULongLong(&okSystem);
    record.startTicks = fields.at(19).toULongLong(&okStart);
    const qint64 pages = fields.at(21).trimmed().toLongLong(&okRss);
    if (!okUser || !okSystem || !okStart || !okRss)
        return std::nullopt;
    record.cpuTicks = user + system;
    // A negative page count is taken as 0. For example, 3 pages of 4096 bytes give 12288.
    record.memory = qMax<qint64>(0, pages) * pageSize;
    // Integer division drops the part of a second: boot time 1000, 250 ticks at 100 per second
    // gives 1002. The lower limit of 1 prevents a division by zero.
    record.started = bootTime + qint64(record.startTicks / quint64(qMax(1L, ticksPerSecond)));
    return record;
}

QList<ProcessRecord> ProcessTable::read() const
{
    QList<ProcessRecord> records;
    const QByteArray root = QFile::encodeName(m_procRoot);
    const int procFd = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd < 0)
        return records;
    // closedir() also closes the descriptor given to fdopendir(), so the stream gets a duplicate
    // and procFd stays usable for the relative lookups in the loop.
    DIR *dir = ::fdopendir(::dup(procFd));
    if (!dir) {
        ::close(procFd);
        return records;
    }
    const qint64 boot = readBootTime(m_procRoot);
    const long ticks = ticksPerSecond();
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    QByteArray buffer;
    // The 8 extra bytes leave room for "/stat" and the terminating zero after the longest entry
    // name.
    char path[sizeof(dirent::d_name) + 8];
    while (const dirent *entry = ::readdir(dir)) {
        if (!allDigits(entry->d_name))
            continue;
        struct stat info
        {};
        // The stat line holds no owner, so it comes from the process folder itself; failure here
        // means the process has gone since readdir() listed it.
        if (::fstatat(procFd, entry->d_name, &info, 0) != 0)
            continue;
        std::snprintf(path, sizeof path, "%s/stat", entry->d_name);
        if (!readAt(procFd, path, buffer))
            continue;
        std::optional<ProcessRecord> record = parseStat(buffer, boot, ticks, pageSize);
        if (!record)
            continue;
        record->uid = info.st_uid;
        records.append(std::move(*record));
    }
    ::closedir(dir);
    ::close(procFd);
    return records;
}

QString ProcessTable::executable(qint64 pid) const
{
    if (pid <= 0)
        return {};
    return QFile::symLinkTarget(QStringLiteral("%1/%2/exe").arg(m_procRoot).arg(pid));
}

QHash<qint64, double> ProcessTable::cpuShares(const QList<ProcessRecord> &before, const QList<ProcessRecord> &after,
                                              double seconds, long ticksPerSecond)
{
    QHash<qint64, double> shares;
    if (seconds <= 0 || ticksPerSecond <= 0)
        return shares;
    // The map points into `before` instead of copying the records, so it must not outlive that
    // list.
    QHash<qint64, const ProcessRecord *> earlier;
    earlier.reserve(before.size());
    for (const ProcessRecord &record : before)
        earlier.insert(record.pid, &record);
    for (const ProcessRecord &record : after) {
        const ProcessRecord *old = earlier.value(record.pid);
        // Skips processes that are new, whose number was taken over by another process, or whose
        // time went down; the last would wrap around in the unsigned subtraction below.
        if (!old || old->startTicks != record.startTicks || record.cpuTicks < old->cpuTicks)
            continue;
        // From 100 to 150 ticks in 2 seconds at 100 ticks per second: 50 / 100 / 2 * 100 = 25
        // percent. A process busy on several cores can exceed 100.
        shares.insert(record.pid, double(record.cpuTicks - old->cpuTicks) / double(ticksPerSecond) / seconds * 100.0);
    }
    return shares;
}

QHash<qint64, quint64> ProcessTable::gpuTimes() const
{
    QHash<qint64, quint64> times;
    QSet<QByteArray> seenClients;
    const QStringList pids = QDir(m_procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : pids) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (!ok)
            continue;
        const QString fdFolder = QStringLiteral("%1/%2/fd").arg(m_procRoot, name);
        // Only our own processes let us read their descriptors.
        const QStringList fds = QDir(fdFolder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &fd : fds) {
            // The link is checked first, so fdinfo is opened only for descriptors on graphics
            // devices.
            if (!QFile::symLinkTarget(fdFolder + QLatin1Char('/') + fd).startsWith(QLatin1String("/dev/dri/")))
                continue;
            QFile info(QStringLiteral("%1/%2/fdinfo/%3").arg(m_procRoot, name, fd));
            if (!info.open(QIODevice::ReadOnly))
                continue;
            QByteArray client;
            QByteArray device;
            quint64 sum = 0;
            for (const QByteArray &line : info.readAll().split('\n')) {
                const qsizetype colon = line.indexOf(':');
                if (colon < 0)
                    continue;
                const QByteArray key = line.left(colon);
                const QByteArray value = line.mid(colon + 1).trimmed();
                if (key == "drm-client-id") {
                    client = value;
                } else if (key == "drm-pdev") {
                    device = value;
                } else if (key.startsWith("drm-engine-") && !key.startsWith("drm-engine-capacity-")) {
                    // "<n> ns"
                    sum += value.split(' ').value(0).toULongLong();
                }
            }
            // Descriptors shared or duplicated name the same client.
            if (client.isEmpty() || seenClients.contains(device + '/' + client))
                continue;
            // The device is part of the key because two graphics cards may use the same client
            // number for different clients.
            seenClients.insert(device + '/' + client);
            times[pid] += sum;
        }
    }
    return times;
}

double ProcessTable::gpuShare(std::optional<quint64> before, quint64 after, quint64 windowNs)
{
    if (windowNs == 0)
        return 0;
    // Without an earlier value the whole accumulated time counts as growth: 200 ms in a window of
    // 1 s gives 20 percent.
    const quint64 start = before.value_or(0);
    if (after < start)
        return 0;
    return double(after - start) / double(windowNs) * 100.0;
}

std::optional<ProcessHandle> openProcessStartedAt(qint64 pid, qint64 started)
{
    if (pid <= 0 || started <= 0)
        return std::nullopt;
    // The handle is opened first, so the check below cannot be about a
    // newer process that took the number afterwards.
    std::optional<ProcessHandle> handle = ProcessHandle::open(pid);
    if (!handle)
        return std::nullopt;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const ProcessTable table;
    // The page size only affects the memory field, which is not used here, so a fixed value does
    // no harm to the comparison of start times.
    const std::optional<ProcessRecord> record =
        ProcessTable::parseStat(stat.read(4096), table.bootTime(), ProcessTable::ticksPerSecond(), 4096);
    if (!record || record->started != started)
        return std::nullopt;
    return handle;
}

bool isSystemAccount(uint uid)
{
    return uid < 1000;
}

} // namespace platform
