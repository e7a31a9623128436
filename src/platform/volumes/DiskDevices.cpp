/*
 * Reads the kernel's block device tree and mount table as plain files under one root, and ties
 * each mount to the physical disk beneath it. mounts() parses the table and resolves each device
 * through diskOfDevice and wholeDiskUnder, which follow links and layers in sys; startupDisk and
 * mountHolding then pick from that list. Nothing is kept between calls, so each call shows the
 * current state. The one shared piece of state is the installed override that shared() prefers to
 * the host's instance.
 */
#include "platform/volumes/DiskDevices.h"

#include "platform/volumes/MountedVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <atomic>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Not owned: an installed object has to outlive its use through shared().
std::atomic<const DiskDevices *> installed{nullptr};

// A link or a folder can be followed this many times from a device down to
// its disk (partition, crypt layer, volume group, ...).
constexpr int kMaxLayers = 8;

QString readTrimmed(const QString &path)
{
    QFile file(path);
    // An unreadable file gives the same answer as an empty one, so callers need one test for both.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(4096)).trimmed();
}

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// How a disk is attached, from the folders of the device tree above it.
QString busOf(const QStringList &components, const QString &folder)
{
    // The first match wins, so the order matters. A SATA disk's path holds both "ata1" and "host0"
    // and has to be caught before the SCSI test; a USB stick's path can hold a "host" folder too,
    // so USB comes first.
    static const QRegularExpression ata(QStringLiteral("^ata\\d+$"));
    static const QRegularExpression scsiHost(QStringLiteral("^host\\d+$"));
    const auto any = [&components](const auto &test) {
        return std::any_of(components.begin(), components.end(), test);
    };
    if (any([](const QString &c) { return c.startsWith(QLatin1String("usb")); }))
        return QStringLiteral("USB");
    if (any([](const QString &c) { return c == QLatin1String("thunderbolt"); }))
        return QStringLiteral("Thunderbolt");
    if (any([](const QString &c) { return c == QLatin1String("nvme") || c == QLatin1String("nvme-subsystem"); }))
        return QStringLiteral("NVMe");
    if (any([](const QString &c) { return c.startsWith(QLatin1String("mmc")); }))
        return readTrimmed(folder + QStringLiteral("/device/type")) == QLatin1String("MMC") ? QStringLiteral("eMMC")
                                                                                            : QStringLiteral("SD Card");
    if (any([](const QString &c) { return ata.match(c).hasMatch(); }))
        return QStringLiteral("SATA");
    if (any([](const QString &c) { return c.startsWith(QLatin1String("virtio")); }))
        return QStringLiteral("Virtio");
    if (any([](const QString &c) { return scsiHost.match(c).hasMatch(); }))
        return QStringLiteral("SCSI");
    return QString();
}

} // namespace

// The root ends in a slash so that sysPath can simply append; relative paths are therefore passed
// without a leading one.
DiskDevices::DiskDevices(QString root)
    : m_root(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'))
{
}

std::optional<QList<BlockDisk>> DiskDevices::wholeDisks() const
{
    const QDir block(sysPath(QStringLiteral("sys/block")));
    if (!block.exists())
        return std::nullopt;
    // Entries of sys/block are links into sys/devices. Both sides are resolved before the prefix
    // is compared, so a root reached through a link still matches.
    const QString devices = canonical(sysPath(QStringLiteral("sys/devices"))) + QLatin1Char('/');
    QList<BlockDisk> disks;
    const QStringList names = block.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QString folder = canonical(block.filePath(name));
        if (folder.isEmpty() || !folder.startsWith(devices))
            continue;
        const QString place = folder.mid(devices.size());
        // Disk images and the kernel's own layered or memory disks.
        if (place.startsWith(QLatin1String("virtual/block/")))
            continue;
        BlockDisk disk;
        disk.name = name;
        // The kernel counts this size in 512-byte sectors whatever the disk's own block size:
        // 1953525168 sectors are 1000204886016 bytes. An unreadable size becomes 0, and the disk
        // is skipped below.
        disk.size = readTrimmed(folder + QStringLiteral("/size")).toLongLong() * 512;
        // A card reader or drive without a medium.
        if (disk.size <= 0)
            continue;
        disk.removable = readTrimmed(folder + QStringLiteral("/removable")) == QLatin1String("1");
        disk.rotational = readTrimmed(folder + QStringLiteral("/queue/rotational")) == QLatin1String("1");
        disk.model = readTrimmed(folder + QStringLiteral("/device/model"));
        if (disk.model.isEmpty())
            disk.model = readTrimmed(folder + QStringLiteral("/device/name"));
        disk.bus = busOf(place.split(QLatin1Char('/')), folder);
        // A disk whose bus is unknown counts as internal unless its medium is removable.
        disk.internal = !disk.removable && disk.bus != QLatin1String("USB");
        disks.append(disk);
    }
    return disks;
}

std::optional<QString> DiskDevices::startupDisk() const
{
    QString disk;
    // The last mount on "/" is the one in force.
    for (const DiskMount &mount : mounts()) {
        if (mount.point == QLatin1String("/"))
            disk = mount.disk;
    }
    // Also reached when the mount in force on "/" has no disk under it, such as a memory file
    // system.
    if (disk.isEmpty())
        return std::nullopt;
    return disk;
}

QList<DiskMount> DiskDevices::mounts() const
{
    QFile table(sysPath(QStringLiteral("proc/self/mountinfo")));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    QList<DiskMount> mounts;
    // Disks already resolved, by device number and source. The source belongs in the key because
    // diskOfDevice falls back on it when the major number is 0. Failed lookups are stored as ""
    // and not tried again.
    QHash<QByteArray, QString> disks;
    // /proc files report a size of 0: read the whole table at once.
    for (const QByteArray &line : table.readAll().split('\n')) {
        // "<id> <parent> <major:minor> <root> <point> <options> [<optional>...] - <type> <source> <options>"
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype separator = fields.indexOf(QByteArray("-"));
        // Without optional fields the separator is field 6, as in "36 35 98:0 / /mnt rw - ext4
        // /dev/sda1 rw"; each optional field moves it right. The test also rejects a line with no
        // separator (-1) and the empty last line, and guarantees that the indexes used below
        // exist.
        if (fields.size() < 5 || separator < 6 || separator + 2 >= fields.size())
            continue;
        DiskMount mount;
        // Unescaping comes after the split: the kernel writes a space in a mount point as \040, so
        // it does not cut the field in two.
        mount.point = unescapeMountField(fields[4]);
        mount.type = QString::fromUtf8(fields[separator + 1]);
        // These are the options of this mount, not of the file system, so a read-only bind mount
        // of a writable file system counts as read-only.
        mount.readOnly = fields[5].split(',').contains("ro");
        const QByteArray device = fields[2];
        const QString source = unescapeMountField(fields[separator + 2]);
        const QByteArray key = device + ' ' + source.toUtf8();
        if (!disks.contains(key)) {
            const QList<QByteArray> numbers = device.split(':');
            disks.insert(key, numbers.size() == 2 ? diskOfDevice(numbers[0].toUInt(), numbers[1].toUInt(), source)
                                                  : QString());
        }
        mount.disk = disks.value(key);
        mounts.append(mount);
    }
    return mounts;
}

QStringList DiskDevices::volumeRoots() const
{
    return userVolumeRoots();
}

QString DiskDevices::diskOfDevice(unsigned major, unsigned minor, const QString &source) const
{
    if (major != 0) {
        // The kernel keeps a link here for each block device, named by its numbers, such as "8:1",
        // which leads to the device's folder.
        const QString folder = canonical(sysPath(QStringLiteral("sys/dev/block/%1:%2").arg(major).arg(minor)));
        return folder.isEmpty() ? QString() : wholeDiskUnder(folder);
    }
    // File systems that report a device number of their own (btrfs): the
    // device they were mounted from.
    if (!source.startsWith(QLatin1String("/dev/")))
        return QString();
    // mid(1) drops the leading slash, as sysPath supplies it. Resolving the link turns a name
    // under /dev/mapper into the kernel's own, such as "dm-0".
    QString name = QFileInfo(canonical(sysPath(source.mid(1)))).fileName();
    if (name.isEmpty() && source.startsWith(QLatin1String("/dev/mapper/"))) {
        // Drops the 12 characters of "/dev/mapper/". When the node could not be resolved, the
        // device is found by the name that each dm entry reports.
        const QString mapped = source.mid(12);
        const QDir block(sysPath(QStringLiteral("sys/block")));
        for (const QString &entry : block.entryList({QStringLiteral("dm-*")}, QDir::AllEntries | QDir::System)) {
            if (readTrimmed(block.filePath(entry) + QStringLiteral("/dm/name")) == mapped)
                name = entry;
        }
    }
    // Last resort: the source's last component is taken as the kernel name. If sys has no such
    // device, the result is "".
    if (name.isEmpty())
        name = QFileInfo(source).fileName();
    const QString folder = canonical(sysPath(QStringLiteral("sys/class/block/") + name));
    return folder.isEmpty() ? QString() : wholeDiskUnder(folder);
}

QString DiskDevices::wholeDiskUnder(const QString &start) const
{
    QString folder = start;
    // Down through device-mapper and md layers, up from a partition.
    for (int depth = 0; depth < kMaxLayers && !folder.isEmpty(); ++depth) {
        // For an encrypted "dm-0" on "sda3", the first round goes to the folder of "sda3", the
        // second sees its partition file and goes up to "sda", and the third finds neither and
        // returns "sda". A layer over several devices follows the first by name, so an array of
        // "sda1" and "sdb1" is reported as "sda".
        const QStringList slaves = QDir(folder + QStringLiteral("/slaves"))
                                       .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        if (!slaves.isEmpty()) {
            folder = canonical(folder + QStringLiteral("/slaves/") + slaves.first());
            continue;
        }
        if (QFileInfo::exists(folder + QStringLiteral("/partition"))) {
            folder = QFileInfo(folder).path();
            continue;
        }
        return QFileInfo(folder).fileName();
    }
    // A broken link or more than kMaxLayers steps counts as no disk.
    return QString();
}

std::optional<DiskMount> DiskDevices::mountHolding(const QString &path) const
{
    // The path is looked up on the host itself, even when the mount table comes from another root.
    // Links are resolved before comparing, because the table holds real paths.
    QString existing = QDir::cleanPath(path);
    while (!QFileInfo::exists(existing) && existing != QLatin1String("/") && !existing.isEmpty())
        existing = QFileInfo(existing).path();
    const QString resolved = canonical(existing);
    if (resolved.isEmpty())
        return std::nullopt;
    std::optional<DiskMount> best;
    for (const DiskMount &mount : mounts()) {
        // "/" needs its own test: adding a slash to it would give "//", which matches no path. For
        // the others the slash keeps "/mnt/ab" from matching "/mnt/a".
        const bool holds = mount.point == QLatin1String("/") || resolved == mount.point
                           || resolved.startsWith(mount.point + QLatin1Char('/'));
        // A later mount on the same point covers the earlier one.
        if (holds && (!best || mount.point.size() >= best->point.size()))
            best = mount;
    }
    return best;
}

bool DiskDevices::writable(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat info
    {};
    // Creating a file takes both write and search permission on the folder. access() also refuses
    // a read-only file system.
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)
           && ::access(path.constData(), W_OK | X_OK) == 0;
}

const DiskDevices &DiskDevices::shared()
{
    // Built on the first call and kept for the life of the process, so the reference stays valid.
    static const DiskDevices host;
    const DiskDevices *override = installed.load();
    return override ? *override : host;
}

void DiskDevices::install(const DiskDevices *devices)
{
    installed.store(devices);
}

QString wholeDiskName(const QString &name)
{
    // Not anchored at the end, so the slice part is cut off: "disk3s1" gives "disk3".
    static const QRegularExpression mac(QStringLiteral("^disk\\d+"));
    if (const QRegularExpressionMatch match = mac.match(name); match.hasMatch())
        return match.captured(0);
    // Names whose disk part ends in a digit need a "p" before the partition number. "nvme0n1p2"
    // fills the first group and "sda1" the second, while "nvme0n1" and "sda" do not match and come
    // back unchanged.
    static const QRegularExpression partition(
        QStringLiteral("^(?:(nvme\\d+n\\d+|mmcblk\\d+)p\\d+|((?:sd|vd|hd|xvd)[a-z]+)\\d+)$"));
    if (const QRegularExpressionMatch match = partition.match(name); match.hasMatch())
        return match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    return name;
}

} // namespace platform
