/*
 * Reports memory and swap figures in bytes and gives free heap memory back through malloc_trim().
 * usedMemory() and swapUsage() each parse /proc/meminfo anew with readMemInfo(), so both numbers
 * of a difference come from one reading. Physical memory comes from sysconf() instead, and no
 * figure is cached between calls.
 */
#include "platform/sensors/MemoryStats.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <malloc.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<const MemoryStats *> installed{nullptr};

// Reads "Key:   1234 kB" lines of /proc/meminfo; absent keys stay unset.
struct MemInfo
{
    std::optional<qint64> total;
    std::optional<qint64> available;
    std::optional<qint64> swapTotal;
    std::optional<qint64> swapFree;
};

MemInfo readMemInfo()
{
    MemInfo info;
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return info;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const int colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon);
        QByteArray rest = line.mid(colon + 1).trimmed();
        const bool kb = rest.endsWith(" kB");
        // The unit must go before the number is converted, as toLongLong() rejects trailing text.
        // "MemTotal:  2048 kB" becomes "2048", then 2097152 bytes.
        if (kb)
            rest.chop(3);
        bool ok = false;
        const qint64 number = rest.trimmed().toLongLong(&ok);
        if (!ok)
            continue;
        const qint64 bytes = kb ? number * 1024 : number;
        if (key == "MemTotal")
            info.total = bytes;
        else if (key == "MemAvailable")
            info.available = bytes;
        else if (key == "SwapTotal")
            info.swapTotal = bytes;
        else if (key == "SwapFree")
            info.swapFree = bytes;
    }
    return info;
}

} // namespace

qint64 MemoryStats::physicalMemory() const
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf() gives -1 for a value it cannot tell, which must not reach the product.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Both factors are widened first so that the product does not overflow where long has 32 bits.
    return qint64(pages) * qint64(pageSize);
}

std::optional<qint64> MemoryStats::usedMemory() const
{
    // What programs hold and the system cannot hand out without paging:
    // everything but the memory the kernel counts as available.
    const MemInfo info = readMemInfo();
    if (!info.total || !info.available)
        return std::nullopt;
    return std::max<qint64>(0, *info.total - *info.available);
}

MemoryStats::Swap MemoryStats::swapUsage() const
{
    const MemInfo info = readMemInfo();
    if (!info.swapTotal || !info.swapFree)
        return {};
    // With a total of 2048 and 512 free, 1536 are used. The clamp keeps the result between 0 and
    // the total even if free exceeds the total.
    return {*info.swapTotal, std::clamp<qint64>(*info.swapTotal - *info.swapFree, 0, *info.swapTotal)};
}

void MemoryStats::releaseFreeMemory() const
{
    ::malloc_trim(0);
}

const MemoryStats &MemoryStats::shared()
{
    static const MemoryStats host;
    const MemoryStats *override = installed.load();
    return override ? *override : host;
}

void MemoryStats::install(const MemoryStats *stats)
{
    installed.store(stats);
}

} // namespace platform
