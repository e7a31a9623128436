/*
 * Lists the mounted volumes with what the system knows about them, and unmounts and ejects one on
 * request. mounted() walks the kernel's mount table and adds capacities and udev's device facts
 * for the root and the user's volumes. Ejecting goes through UDisks2 instead: udisksMounts pairs
 * its block objects with their mount points, and both ejectableMountPoints and unmountAndEject
 * search that list. The bus calls block until answered or timed out. shared() gives the installed
 * override, else the host's instance.
 */
#include "platform/volumes/ExternalVolumes.h"

#include "platform/volumes/MountedVolumes.h"
#include "platform/volumes/UDisksBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <libmount/libmount.h>
#include <libudev.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace platform {

namespace {

// Not owned: whoever installs an object keeps it alive while shared() may return it.
std::atomic<const ExternalVolumes *> installed{nullptr};

const QString kUDisks = QStringLiteral("org.freedesktop.UDisks2");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// Unmounting flushes what is still being written: allow it time.
constexpr int kUnmountTimeoutMs = 120000;
constexpr int kQueryTimeoutMs = 5000;

// File systems served over the network that libmount does not count as such.
bool isNetworkType(const QByteArray &type)
{
    return type == "fuse.sshfs" || type == "sshfs" || type == "davfs" || type == "fuse.davfs2" || type == "afpfs"
           || type == "fuse.rclone";
}

// A mount point whose own name starts with a dot is hidden, as on the Mac.
bool isHidden(const QString &path)
{
    // "/" has an empty file name, so the root is not taken for hidden.
    return QFileInfo(path).fileName().startsWith(QLatin1Char('.'));
}

// One deleter for both libudev types; the overload is chosen by the pointer.
struct UdevDeleter
{
    void operator()(udev *u) const { udev_unref(u); }
    void operator()(udev_device *d) const { udev_device_unref(d); }
};
using UdevPtr = std::unique_ptr<udev, UdevDeleter>;
using UdevDevicePtr = std::unique_ptr<udev_device, UdevDeleter>;

// What udev knows about the whole disk of a block device.
struct DiskInfo
{
    bool removable = false; // the medium can be taken out (card readers, sticks)
    bool hotPlug = false;   // the disk hangs on a bus that can be unplugged
    DeviceFacts facts;
};

std::optional<DiskInfo> diskInfo(dev_t devno)
{
    // Major number 0 marks a file system without a block device of its own (tmpfs, network,
    // btrfs), for which udev has no entry.
    if (major(devno) == 0)
        return std::nullopt;
    const UdevPtr context(udev_new());
    if (!context)
        return std::nullopt;
    const UdevDevicePtr device(udev_device_new_from_devnum(context.get(), 'b', devno));
    if (!device)
        return std::nullopt;
    // Borrowed: a parent belongs to its child device, so "disk" must not be released and is valid
    // only while "device" lives.
    udev_device *disk = device.get();
    // qstrcmp accepts a null pointer and reports it as different, so a missing device type or
    // attribute reads as "no".
    if (qstrcmp(udev_device_get_devtype(disk), "partition") == 0) {
        if (udev_device *parent = udev_device_get_parent_with_subsystem_devtype(disk, "block", "disk"))
            disk = parent;
    }
    DiskInfo info;
    info.removable = qstrcmp(udev_device_get_sysattr_value(disk, "removable"), "1") == 0;
    QSet<QByteArray> buses;
    // Collects the subsystem of the disk and of each device above it, up to the top of the tree.
    for (udev_device *d = disk; d; d = udev_device_get_parent(d)) {
        if (const char *subsystem = udev_device_get_subsystem(d))
            buses.insert(subsystem);
    }
    // The order decides, since a disk usually sits below several buses: a USB stick's chain also
    // contains the PCI controller, so "pci" is tested last. Loop devices are recognised by name.
    // When nothing fits, the protocol stays unset.
    const QByteArray name = udev_device_get_sysname(disk);
    if (name.startsWith("loop"))
        info.facts.protocol = QStringLiteral("virtual");
    else if (buses.contains("usb"))
        info.facts.protocol = QStringLiteral("usb");
    else if (buses.contains("mmc"))
        info.facts.protocol = QStringLiteral("secure digital");
    else if (buses.contains("thunderbolt"))
        info.facts.protocol = QStringLiteral("thunderbolt");
    else if (buses.contains("nvme") || buses.contains("pci"))
        info.facts.protocol = QStringLiteral("pci");
    // Separate from "removable": a USB hard disk has a fixed medium, yet the whole disk can be
    // unplugged.
    info.hotPlug = buses.contains("usb") || buses.contains("thunderbolt") || buses.contains("ieee1394");
    // udev writes spaces in the model as underscores, so "USB_Flash_Disk" is shown as "USB Flash
    // Disk". A missing property gives an empty string, which leads to the second name.
    QString model = QString::fromUtf8(udev_device_get_property_value(disk, "ID_MODEL"));
    if (model.isEmpty())
        model = QString::fromUtf8(udev_device_get_property_value(disk, "ID_NAME"));
    info.facts.model = model.replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
    return info;
}

std::optional<QString> fileSystemLabel(dev_t devno)
{
    const UdevPtr context(udev_new());
    if (!context || major(devno) == 0)
        return std::nullopt;
    const UdevDevicePtr device(udev_device_new_from_devnum(context.get(), 'b', devno));
    const char *label = device ? udev_device_get_property_value(device.get(), "ID_FS_LABEL") : nullptr;
    // A volume without a label gives no value rather than an empty name.
    if (!label || !*label)
        return std::nullopt;
    return QString::fromUtf8(label);
}

// Blocks the calling thread for up to timeoutMs. Failures come back as an error message, so
// callers check the reply's type before reading its arguments.
QDBusMessage udisksCall(const QString &path, const QString &interface, const QString &method, const QVariantList &args,
                        int timeoutMs = kQueryTimeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kUDisks, path, interface, method);
    call.setArguments(args);
    return udisksBus().call(call, QDBus::Block, timeoutMs);
}

// An invalid result stands for any failure, including an object that lacks the interface. Callers
// use this to ask what kind of object they have.
QVariant udisksProperty(const QString &path, const QString &interface, const QString &name)
{
    const QDBusMessage reply = udisksCall(path, kProperties, QStringLiteral("Get"), {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // The reply wraps the value in a D-Bus variant, which has to be opened before the value itself
    // can be read.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

// Every block object of UDisks2 with the mount points of its file system.
QList<QPair<QString, QStringList>> udisksMounts()
{
    // One call fetches the list and one more is made per block object, each waiting up to
    // kQueryTimeoutMs, so this can be slow.
    QList<QPair<QString, QStringList>> mounts;
    if (!udisksBus().isConnected())
        return mounts;
    const QDBusMessage reply = udisksCall(QStringLiteral("/org/freedesktop/UDisks2/Manager"),
                                          QStringLiteral("org.freedesktop.UDisks2.Manager"),
                                          QStringLiteral("GetBlockDevices"), {QVariantMap()});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return mounts;
    const auto blocks = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().first());
    for (const QDBusObjectPath &block : blocks) {
        const QVariant value = udisksProperty(block.path(), QStringLiteral("org.freedesktop.UDisks2.Filesystem"),
                                              QStringLiteral("MountPoints"));
        // Block objects without a file system, such as a disk that only carries partitions, have
        // no such property.
        if (!value.isValid())
            continue;
        const auto raw = qdbus_cast<QList<QByteArray>>(value);
        QStringList points;
        for (QByteArray point : raw) {
            // Byte strings of UDisks2 end in a NUL.
            while (point.endsWith('\0'))
                point.chop(1);
            points.append(QFile::decodeName(point));
        }
        // File systems that are not mounted are left out.
        if (!points.isEmpty())
            mounts.append({block.path(), points});
    }
    return mounts;
}

QString errorText(const QDBusMessage &reply)
{
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
}

} // namespace

std::optional<QList<VolumeFacts>> ExternalVolumes::mounted() const
{
    std::unique_ptr<libmnt_table, void (*)(libmnt_table *)> table(mnt_new_table_from_file("/proc/self/mountinfo"),
                                                                  mnt_unref_table);
    // No value means that the table could not be read, which differs from an empty list.
    if (!table)
        return std::nullopt;
    std::unique_ptr<libmnt_iter, void (*)(libmnt_iter *)> iter(mnt_new_iter(MNT_ITER_FORWARD), mnt_free_iter);
    QList<VolumeFacts> volumes;
    QSet<QString> seen;
    // Borrowed from the table on each round, so it is not released here and must not be used after
    // the table is gone.
    libmnt_fs *fs = nullptr;
    while (mnt_table_next_fs(table.get(), iter.get(), &fs) == 0) {
        const QString path = QFile::decodeName(mnt_fs_get_target(fs));
        if (path.isEmpty() || isHidden(path) || seen.contains(path))
            continue;
        seen.insert(path);
        const QByteArray type = mnt_fs_get_fstype(fs);
        VolumeFacts facts;
        facts.path = path;
        // These three flags are set for each volume before the test below dereferences them.
        facts.isRootFileSystem = path == QLatin1String("/");
        facts.isBrowsable = !mnt_fs_is_pseudofs(fs);
        facts.isLocal = !mnt_fs_is_netfs(fs) && !isNetworkType(type);
        // Capacities and the device only for what can be a drive of the
        // user's (and the root): asking a stale network mount that is not
        // one can block.
        if (!*facts.isRootFileSystem && (!*facts.isBrowsable || !isUserVolume(path))) {
            // Still listed, but with capacities, name and device facts unset.
            volumes.append(facts);
            continue;
        }
        struct statvfs info
        {};
        // A mount that refuses the query stays in the list, marked unreadable.
        if (::statvfs(QFile::encodeName(path).constData(), &info) != 0) {
            facts.readable = false;
            volumes.append(facts);
            continue;
        }
        // Block counts are in units of f_frsize, with f_bsize as the fallback when that is 0:
        // 262144 blocks of 4096 bytes are 1073741824 bytes.
        const qint64 unit = info.f_frsize ? qint64(info.f_frsize) : qint64(info.f_bsize);
        // With zero blocks the capacities stay unset, so the volume does not look full. f_bavail
        // leaves out the blocks reserved for the administrator.
        if (info.f_blocks > 0) {
            facts.totalCapacity = qint64(info.f_blocks) * unit;
            facts.availableCapacity = qint64(info.f_bavail) * unit;
        }
        facts.isReadOnly = (info.f_flag & ST_RDONLY) != 0;
        const dev_t devno = mnt_fs_get_devno(fs);
        if (*facts.isLocal) {
            facts.name = fileSystemLabel(devno);
            // Without udev data the three flags stay unset, meaning unknown. A USB hard disk (not
            // removable, but hot-pluggable) comes out as ejectable and not internal.
            if (const std::optional<DiskInfo> disk = diskInfo(devno)) {
                facts.isRemovable = disk->removable;
                facts.isEjectable = disk->removable || disk->hotPlug;
                facts.isInternal = !disk->removable && !disk->hotPlug;
            }
        }
        volumes.append(facts);
    }
    return volumes;
}

bool ExternalVolumes::isUserVolume(const QString &path) const
{
    for (const QString &root : userVolumeRoots()) {
        // The path must lie below a root: with the root "/media/u", "/media/u/Stick" passes, while
        // "/media/u" and "/media/u/" do not. Only the text is compared, so a volume that does not
        // answer cannot block here.
        if (path.startsWith(root + QLatin1Char('/')) && path.size() > root.size() + 1)
            return true;
    }
    return false;
}

std::optional<DeviceFacts> ExternalVolumes::device(const QString &path) const
{
    struct stat info
    {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    // st_dev is the device of the file system holding the path, so any file or folder on the
    // volume will do.
    const std::optional<DiskInfo> disk = diskInfo(info.st_dev);
    if (!disk)
        return std::nullopt;
    return disk->facts;
}

QSet<QString> ExternalVolumes::ejectableMountPoints() const
{
    QSet<QString> points;
    for (const auto &[block, mountPoints] : udisksMounts()) {
        for (const QString &point : mountPoints)
            points.insert(point);
    }
    return points;
}

// Returns nothing on success and an error text on failure. Only finding the volume and unmounting
// it can fail; the results of the later steps are ignored.
std::optional<QString> ExternalVolumes::unmountAndEject(const QString &path) const
{
    QString block;
    for (const auto &[object, mountPoints] : udisksMounts()) {
        // An exact match: the path has to be the mount point as UDisks2 reports it, not a folder
        // inside the volume or the same path with a trailing slash.
        if (mountPoints.contains(path))
            block = object;
    }
    if (block.isEmpty())
        return QStringLiteral("No ejection service knows this volume");
    const QDBusMessage unmount = udisksCall(block, QStringLiteral("org.freedesktop.UDisks2.Filesystem"),
                                            QStringLiteral("Unmount"), {QVariantMap()}, kUnmountTimeoutMs);
    // Stops here while the volume is still mounted, so that its image is not detached or its drive
    // powered off.
    if (unmount.type() != QDBusMessage::ReplyMessage)
        return errorText(unmount);
    // The volume is off; what follows only tidies up. A disk image lets go of
    // its file, a drive powers off where it can (a card reader may not).
    if (udisksProperty(block, QStringLiteral("org.freedesktop.UDisks2.Loop"), QStringLiteral("BackingFile"))
            .isValid()) {
        udisksCall(block, QStringLiteral("org.freedesktop.UDisks2.Loop"), QStringLiteral("Delete"), {QVariantMap()});
        return std::nullopt;
    }
    const QVariant drive =
        udisksProperty(block, QStringLiteral("org.freedesktop.UDisks2.Block"), QStringLiteral("Drive"));
    const QString drivePath = drive.value<QDBusObjectPath>().path();
    // UDisks2 gives "/" for a block device that belongs to no drive, so there is nothing to power
    // off.
    if (!drivePath.isEmpty() && drivePath != QLatin1String("/"))
        udisksCall(drivePath, QStringLiteral("org.freedesktop.UDisks2.Drive"), QStringLiteral("PowerOff"),
                   {QVariantMap()});
    return std::nullopt;
}

const ExternalVolumes &ExternalVolumes::shared()
{
    // Built on the first call and kept for the life of the process; removing an override brings
    // this same instance back.
    static const ExternalVolumes host;
    const ExternalVolumes *override = installed.load();
    return override ? *override : host;
}

void ExternalVolumes::install(const ExternalVolumes *volumes)
{
    installed.store(volumes);
}

} // namespace platform
