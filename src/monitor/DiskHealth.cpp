/*
 * Turns block devices, mounts and raw NVMe health logs into the list of disks with their wear and
 * a folder for testing. The platform object supplies the raw data; parseSMART() decodes one log,
 * and logsOf() collects the results in a map by whole-disk name, which listDisks() and bootDisk()
 * look up. A disk without a usable log has no entry there, so callers ask contains() first. No
 * state is kept between calls: each one reads the devices again.
 */
#include "monitor/DiskHealth.h"

#include "foundation/OwnPlaces.h"

#include <QFileInfo>
#include <algorithm>

namespace DiskHealth {

namespace {

// The last field parsed starts at byte 160 and is 8 long, so a log of this size keeps the reads in
// bounds.
constexpr qsizetype kShortestLog = 192;

// Starts at the highest byte and shifts down to the lowest: the bytes 2C 01 give 0x012C = 300. The
// cast to quint8 stops a byte above 7F from being sign-extended. Width may be at most 8.
quint64 littleEndian(const QByteArray &bytes, int offset, int width)
{
    quint64 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

// Data units are thousands of 512-byte blocks.
double dataUnits(const QByteArray &bytes, int offset)
{
    // A count of 2 gives 1,024,000 bytes. A double holds totals beyond the 64-bit range, at the
    // price of exact low digits.
    return double(littleEndian(bytes, offset, 8)) * 512'000.0;
}

QString trimBlanks(const QString &text)
{
    // For a text of blanks alone the first loop runs to the end, both marks meet, and the result
    // is empty.
    qsizetype first = 0;
    qsizetype last = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (first < last && blank(text.at(first)))
        ++first;
    while (last > first && blank(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

QMap<QString, DiskHealthInfo::SMART> logsOf(const platform::DiskDevices &devices,
                                            const QList<platform::BlockDisk> &disks)
{
    QMap<QString, DiskHealthInfo::SMART> logs;
    for (const platform::BlockDisk &disk : disks) {
        const std::optional<QByteArray> log = devices.healthLog(disk);
        if (!log)
            continue;
        if (const std::optional<DiskHealthInfo::SMART> smart = parseSMART(*log))
            logs.insert(wholeDiskName(disk.name), *smart);
    }
    return logs;
}

} // namespace

std::optional<DiskHealthInfo::SMART> parseSMART(const QByteArray &log)
{
    if (log.size() < kShortestLog)
        return std::nullopt;
    DiskHealthInfo::SMART smart;
    smart.criticalWarning = quint8(log.at(0));
    const int kelvin = int(littleEndian(log, 1, 2));
    // 300 K becomes 27 °C. Readings outside 201 to 399 K leave the field at its default, so a zero
    // does not show up as -273 °C.
    if (kelvin >= 201 && kelvin <= 399)
        smart.temperatureC = kelvin - 273;
    smart.availableSpare = quint8(log.at(3));
    smart.spareThreshold = quint8(log.at(4));
    smart.percentUsed = quint8(log.at(5));
    smart.bytesRead = dataUnits(log, 32);
    smart.bytesWritten = dataUnits(log, 48);
    // These counters stand 16 bytes apart; the lower 8 bytes of each are read, which is all a
    // quint64 can hold.
    smart.powerCycles = littleEndian(log, 112, 8);
    smart.powerOnHours = littleEndian(log, 128, 8);
    smart.unsafeShutdowns = littleEndian(log, 144, 8);
    smart.mediaErrors = littleEndian(log, 160, 8);
    return smart;
}

QString wholeDiskName(const QString &name)
{
    return platform::wholeDiskName(name);
}

QMap<QString, DiskHealthInfo::SMART> readSMART(const platform::DiskDevices &devices)
{
    // A failed disk listing is treated as an empty one and gives an empty map.
    return logsOf(devices, devices.wholeDisks().value_or(QList<platform::BlockDisk>()));
}

std::optional<QString> rootPhysicalStore(const platform::DiskDevices &devices)
{
    const std::optional<QString> disk = devices.startupDisk();
    if (!disk)
        return std::nullopt;
    return wholeDiskName(*disk);
}

std::optional<DiskHealthInfo::SMART> bootDisk(const platform::DiskDevices &devices)
{
    const std::optional<QString> root = rootPhysicalStore(devices);
    if (!root)
        return std::nullopt;
    // Only the start-up disk's log is read: another disk's wear is never
    // reported as the start-up disk's.
    for (const platform::BlockDisk &disk : devices.wholeDisks().value_or(QList<platform::BlockDisk>())) {
        if (disk.name != *root)
            continue;
        // Reuses logsOf() with a list of one disk, so the other disks are not queried.
        const QMap<QString, DiskHealthInfo::SMART> logs = logsOf(devices, {disk});
        if (logs.contains(*root))
            return logs.value(*root);
    }
    return std::nullopt;
}

QMap<QString, QString> writableVolumes(const platform::DiskDevices &devices)
{
    QMap<QString, QString> volumes;
    const QStringList roots = devices.volumeRoots();
    for (const platform::DiskMount &mount : devices.mounts()) {
        // Only places strictly below a root count: for "/media", "/media/stick" passes, while
        // "/media/" and "/mediabox" do not. The added slash rules out the last one.
        const bool underRoot = std::any_of(roots.begin(), roots.end(), [&mount](const QString &root) {
            return mount.point.startsWith(root + QLatin1Char('/')) && mount.point.size() > root.size() + 1;
        });
        if (!underRoot || QFileInfo(mount.point).fileName().startsWith(QLatin1Char('.')))
            continue;
        if (mount.readOnly || mount.disk.isEmpty() || !platform::DiskDevices::writable(mount.point))
            continue;
        // Keyed by whole disk, because listDisks() looks volumes up by the disk's name.
        const QString disk = wholeDiskName(mount.disk);
        // The first writable volume of a disk wins.
        if (!volumes.contains(disk))
            volumes.insert(disk, mount.point);
    }
    return volumes;
}

std::optional<QString> internalTestFolder(const platform::DiskDevices &devices, const QString &disk,
                                          const QString &ownFolder)
{
    // A folder of the disk's own: the process's temporary folder may be in
    // memory (tmpfs) or on another disk.
    if (!ownFolder.isEmpty()) {
        // The program's own folder comes first, but only if its mount is writable and on the disk
        // asked for; otherwise a test would measure some other disk. After that the first writable
        // mount of the disk is taken, or none.
        const std::optional<platform::DiskMount> own = devices.mountHolding(ownFolder);
        if (own && !own->readOnly && own->disk == disk)
            return ownFolder;
    }
    for (const platform::DiskMount &mount : devices.mounts()) {
        if (mount.disk == disk && !mount.readOnly && platform::DiskDevices::writable(mount.point))
            return mount.point;
    }
    return std::nullopt;
}

QList<DiskHealthInfo> listDisks(const platform::DiskDevices &devices, const QString &ownFolder)
{
    // No listing gives an empty list, the same answer as a machine without disks.
    const std::optional<QList<platform::BlockDisk>> disks = devices.wholeDisks();
    if (!disks)
        return {};
    // Logs and volumes are collected once for the whole list instead of again for each disk.
    const QMap<QString, DiskHealthInfo::SMART> logs = logsOf(devices, *disks);
    const QMap<QString, QString> volumes = writableVolumes(devices);
    QList<DiskHealthInfo> list;
    for (const platform::BlockDisk &disk : *disks) {
        DiskHealthInfo info;
        info.bsd = disk.name;
        info.name = trimBlanks(disk.model);
        // A missing or blank model falls back to the device name, so the entry still has something
        // to show.
        if (info.name.isEmpty())
            info.name = disk.name;
        info.isInternal = disk.internal;
        info.solidState = !disk.rotational;
        info.bus = disk.bus;
        info.size = disk.size;
        info.smartStatus = devices.smartStatus(disk);
        if (logs.contains(disk.name))
            info.smart = logs.value(disk.name);
        // An internal disk may be tested in the program's own folder, an external one only on a
        // volume mounted below the volume roots. Without a suitable place the volume stays unset.
        if (info.isInternal)
            info.volume = internalTestFolder(devices, disk.name, ownFolder);
        else if (volumes.contains(disk.name))
            info.volume = volumes.value(disk.name);
        list.append(info);
    }
    // Internal disks move to the front and each group keeps its order: external A, internal B,
    // internal C become B, C, A.
    std::stable_sort(list.begin(), list.end(),
                     [](const DiskHealthInfo &a, const DiskHealthInfo &b) { return a.isInternal && !b.isInternal; });
    return list;
}

// Uses the shared device reader and offers the cache folder as the program's own place for tests.
QList<DiskHealthInfo> listDisks()
{
    return listDisks(platform::DiskDevices::shared(), OwnPlaces::cacheFolder());
}

} // namespace DiskHealth
