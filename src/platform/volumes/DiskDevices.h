#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// One physical whole disk, in the terms the Mac's disk tool describes one.
struct BlockDisk
{
    QString name;  // the kernel's name: "nvme0n1", "sda", "mmcblk0"
    QString model; // the device's model, trimmed; "" when it gives none
    // How it is attached, from its place in the device tree: "NVMe", "SATA",
    // "USB", "SD Card", "eMMC", "SCSI", "Virtio", "Thunderbolt"; "" unknown.
    QString bus;
    bool removable = false; // the medium can be taken out
    bool internal = false;  // neither removable nor on USB
    bool rotational = false;
    qint64 size = 0; // bytes
};

// One entry of the mount table.
struct DiskMount
{
    QString point;
    QString type; // the file system type ("ext4", "tmpfs")
    QString disk; // the whole disk under it; "" when none (memory, network)
    bool readOnly = false;
};

// The host's disks as the kernel lists them under /sys/block, the mount table
// and each disk's own health reports, from the files under one root ("/" on
// the host; a fixture tree in tests). The product asks `shared()`; tests
// install their own (a fixture root, the health reports they script).
//
// - Whole disks: every entry of sys/block except the kernel's virtual block
//   devices (devices/virtual/block: loop devices, which are disk images, and
//   device-mapper, md, zram and RAM disks) and disks without a medium.
// - Start-up disk: the device of "/" in the mount table, down through
//   device-mapper layers (LUKS, LVM) and up from a partition to its disk.
// - Health log: the NVMe SMART / Health Information log (Get Log Page 0x02,
//   512 bytes) through the disk's controller node. The node belongs to the
//   administrator, so for a user there is no log.
// - SMART status: UDisks2's ATA drive verdict on the system bus, "Verified"
//   or "Failing"; absent where UDisks2 does not run, the disk is not ATA or
//   has not been read.
class DiskDevices
{
public:
    explicit DiskDevices(QString root = QStringLiteral("/"));
    virtual ~DiskDevices() = default;

    // In name order; none when sys/block cannot be read.
    virtual std::optional<QList<BlockDisk>> wholeDisks() const;
    virtual std::optional<QString> startupDisk() const;
    // In mount order; empty when the table cannot be read.
    virtual QList<DiskMount> mounts() const;
    // Where the desktop mounts the user's removable media (the Mac's /Volumes).
    virtual QStringList volumeRoots() const;
    // These two block (device and bus calls): call them off the GUI thread.
    virtual std::optional<QByteArray> healthLog(const BlockDisk &disk) const;
    virtual std::optional<QString> smartStatus(const BlockDisk &disk) const;

    // The mount whose point holds `path` (the nearest existing folder of it,
    // links resolved): the one with the longest point; none without a table.
    std::optional<DiskMount> mountHolding(const QString &path) const;
    // Whether the user may create files in `folder`.
    static bool writable(const QString &folder);

    static const DiskDevices &shared();
    // Takes no ownership; nullptr returns to the host's.
    static void install(const DiskDevices *devices);

protected:
    // The whole disk under the block device of sys folder `folder`.
    QString wholeDiskUnder(const QString &folder) const;
    QString sysPath(const QString &relative) const { return m_root + relative; }
    const QString &root() const { return m_root; }

private:
    QString diskOfDevice(unsigned major, unsigned minor, const QString &source) const;

    QString m_root;
};

// The whole disk a partition's name belongs to, by name alone: "disk3s1"
// gives "disk3", "nvme0n1p2" "nvme0n1", "sda1" "sda", "mmcblk0p1" "mmcblk0";
// any other name is its own.
QString wholeDiskName(const QString &name);

} // namespace platform
