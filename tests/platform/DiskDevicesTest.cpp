/*
 * Runs DiskDevices against a made-up sysfs and mount table, so that disks, layers and mounts can
 * be checked whatever the host has. The tree tests fill a DiskTree, build DiskDevices on its root
 * and compare the answers with tables of expected values. The SMART test goes another way: it
 * starts a scripted UDisks2 on a private bus and gives DiskDevices no root. An empty optional
 * stands for an answer that cannot be given, which is kept apart from an empty list or string.
 */
#include "platform/volumes/DiskDevices.h"

#include "support/DiskTree.h"
#include "support/PrivateSystemBus.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::BlockDisk;
using platform::DiskDevices;

// The pointer leads into the caller's list, so that list has to outlive it. A missing name gives
// null, which callers rule out before they read through it.
const BlockDisk *find(const QList<BlockDisk> &disks, const QString &name)
{
    for (const BlockDisk &disk : disks) {
        if (disk.name == name)
            return &disk;
    }
    return nullptr;
}

} // namespace

TEST(DiskDevices, WholeDisksFromSysfs)
{
    DiskTree tree;
    tree.addNvme("nvme0n1", 259, 0, 512'110'190'592);
    tree.addPartition("nvme0n1", "nvme0n1p1", 259, 1);
    tree.addSata("sda", 8, 0, 2'000'398'934'016, true, "WDC WD20EZAZ-00L");
    tree.addUsb("sdb", 8, 16, 61'530'439'680);
    // A USB enclosure whose disk cannot be taken out is still not internal.
    tree.addUsb("sdc", 8, 32, 1'000'204'886'016, false, "Portable SSD T7");
    tree.addMmc("mmcblk0", 179, 0, 63'864'569'856, "SD");
    tree.addMmc("mmcblk1", 179, 8, 31'268'536'320, "MMC");
    tree.addDisk("pci0000:00/0000:00:02.0/virtio1/block", "vda", 254, 16, 10'737'418'240, false, true, QString());
    // A card reader without a card.
    tree.addUsb("sdd", 8, 48, 0);
    // Loop, zram, RAID and device-mapper nodes are block devices too, but none may be listed. md0
    // and dm-0 name what they sit on, sda and nvme0n1p1, and must not displace those disks.
    tree.addVirtual("loop0", 7, 0);
    tree.addVirtual("zram0", 252, 0);
    tree.addVirtual("md0", 9, 0, {"sda"});
    tree.addVirtual("dm-0", 253, 0, {"nvme0n1p1"}, "cryptroot");

    const std::optional<QList<BlockDisk>> disks = DiskDevices(tree.root()).wholeDisks();
    ASSERT_TRUE(disks.has_value());
    QStringList names;
    for (const BlockDisk &disk : *disks)
        names << disk.name;
    // An exact comparison: it also demands the order by name, which differs from the order of
    // creation, and the absence of the partition, the layers and the empty reader sdd of size 0.
    EXPECT_EQ(names, QStringList({"mmcblk0", "mmcblk1", "nvme0n1", "sda", "sdb", "sdc", "vda"}));

    struct Expect
    {
        const char *name;
        const char *bus;
        bool internal;
        bool removable;
        bool rotational;
        const char *model;
    };
    // Internal and removable are separate answers: sdc is neither. The MMC disks are told apart by
    // the type given to them: "SD" comes out removable and external, "MMC" as a built-in eMMC.
    const Expect expected[] = {
        {"nvme0n1", "NVMe", true, false, false, "Samsung SSD 980 PRO 1TB"},
        {"sda", "SATA", true, false, true, "WDC WD20EZAZ-00L"},
        {"sdb", "USB", false, true, true, "Cruzer Blade"},
        {"sdc", "USB", false, false, true, "Portable SSD T7"},
        {"mmcblk0", "SD Card", false, true, false, "SD64G"},
        {"mmcblk1", "eMMC", true, false, false, "SD64G"},
        {"vda", "Virtio", true, false, true, ""},
    };
    for (const Expect &e : expected) {
        const BlockDisk *disk = find(*disks, QString::fromLatin1(e.name));
        ASSERT_NE(disk, nullptr) << e.name;
        EXPECT_EQ(disk->bus, QString::fromLatin1(e.bus)) << e.name;
        EXPECT_EQ(disk->internal, e.internal) << e.name;
        EXPECT_EQ(disk->removable, e.removable) << e.name;
        EXPECT_EQ(disk->rotational, e.rotational) << e.name;
        EXPECT_EQ(disk->model, QString::fromUtf8(e.model)) << e.name;
    }
    EXPECT_EQ(find(*disks, "nvme0n1")->size, 512'110'190'592);

    // No sys/block at all: no list, not an empty one.
    QTemporaryDir empty;
    EXPECT_FALSE(DiskDevices(empty.path()).wholeDisks().has_value());
}

TEST(DiskDevices, StartupDiskThroughLayers)
{
    struct Case
    {
        const char *name;
        std::function<void(DiskTree &)> mounts;
        std::optional<QString> disk;
    };
    // Worked through the tree below: 259:2 is nvme0n1p2, so the disk is nvme0n1. 253:1 is dm-1,
    // which sits on dm-0, then on nvme0n1p3, then on nvme0n1. The btrfs mounts carry a number with
    // major 0 that belongs to no block device, so the source path has to lead to the disk; overlay
    // has no such path and gives no answer.
    const Case cases[] = {
        {"partition", [](DiskTree &t) { t.mount("/", 259, 2, "ext4", "/dev/nvme0n1p2"); }, QStringLiteral("nvme0n1")},
        {"LUKS on a partition", [](DiskTree &t) { t.mount("/", 253, 0, "ext4", "/dev/mapper/cryptroot"); },
         QStringLiteral("nvme0n1")},
        {"LVM on LUKS", [](DiskTree &t) { t.mount("/", 253, 1, "xfs", "/dev/mapper/vg-root"); },
         QStringLiteral("nvme0n1")},
        {"btrfs by its source", [](DiskTree &t) { t.mount("/", 0, 33, "btrfs", "/dev/sda1"); }, QStringLiteral("sda")},
        {"btrfs on a mapper name", [](DiskTree &t) { t.mount("/", 0, 34, "btrfs", "/dev/mapper/cryptroot"); },
         QStringLiteral("nvme0n1")},
        {"the last mount on / counts",
         [](DiskTree &t) {
             // Both lines are for /, and the later mount covers the earlier one, so sda would be
             // the wrong answer.
             t.mount("/", 8, 1, "ext4", "/dev/sda1");
             t.mount("/", 259, 2, "ext4", "/dev/nvme0n1p2");
         },
         QStringLiteral("nvme0n1")},
        {"overlay", [](DiskTree &t) { t.mount("/", 0, 50, "overlay", "overlay"); }, std::nullopt},
        {"no table", [](DiskTree &) {}, std::nullopt},
    };
    for (const Case &c : cases) {
        // A new tree for each case, since mount lines left from an earlier one would change the
        // answer.
        DiskTree tree;
        tree.addNvme("nvme0n1", 259, 0, 512'110'190'592);
        tree.addPartition("nvme0n1", "nvme0n1p2", 259, 2);
        tree.addPartition("nvme0n1", "nvme0n1p3", 259, 3);
        tree.addSata("sda", 8, 0, 1'000'000'000'000);
        tree.addPartition("sda", "sda1", 8, 1);
        tree.addVirtual("dm-0", 253, 0, {"nvme0n1p3"}, "cryptroot");
        tree.addVirtual("dm-1", 253, 1, {"dm-0"}, "vg-root");
        c.mounts(tree);
        EXPECT_EQ(DiskDevices(tree.root()).startupDisk(), c.disk) << c.name;
    }
}

TEST(DiskDevices, MountsAndTheMountHoldingAFolder)
{
    QTemporaryDir scratch;
    const QString top = QFileInfo(scratch.path()).canonicalFilePath();
    const QString home = top + QStringLiteral("/home");
    const QString stick = top + QStringLiteral("/media/My Stick");
    QDir().mkpath(home + QStringLiteral("/user/.cache"));
    QDir().mkpath(stick);
    DiskTree tree;
    tree.addNvme("nvme0n1", 259, 0, 512'110'190'592);
    tree.addPartition("nvme0n1", "nvme0n1p2", 259, 2);
    tree.addPartition("nvme0n1", "nvme0n1p3", 259, 3);
    tree.addUsb("sdb", 8, 16, 61'530'439'680);
    tree.addPartition("sdb", "sdb1", 8, 17);
    tree.mount("/", 259, 2, "ext4", "/dev/nvme0n1p2");
    tree.mount(top, 0, 30, "tmpfs", "tmpfs");
    tree.mount(home, 259, 3, "ext4", "/dev/nvme0n1p3");
    tree.mount(stick, 8, 17, "vfat", "/dev/sdb1", true);
    const DiskDevices devices(tree.root());

    const QList<platform::DiskMount> mounts = devices.mounts();
    // Stops here on a wrong count, as the checks below index up to 3 and rely on the order of
    // mounting.
    ASSERT_EQ(mounts.size(), 4);
    EXPECT_EQ(mounts[3].point, stick); // the blank comes back from "\040"
    EXPECT_TRUE(mounts[3].readOnly);
    EXPECT_EQ(mounts[3].disk, "sdb");
    EXPECT_FALSE(mounts[2].readOnly);
    EXPECT_EQ(mounts[1].disk, QString()); // memory
    EXPECT_EQ(mounts[1].type, "tmpfs");

    struct Case
    {
        QString path;
        QString point;
    };
    // The deepest mount that contains the path wins: everything here lies under /, and home also
    // lies under top, yet home answers for itself.
    const Case cases[] = {
        {home + QStringLiteral("/user/.cache/Vesk"), home}, // not made yet: its nearest folder counts
        {home, home},
        {top + QStringLiteral("/other"), top},
        {stick, stick},
        {QStringLiteral("/"), QStringLiteral("/")},
    };
    for (const Case &c : cases) {
        const std::optional<platform::DiskMount> mount = devices.mountHolding(c.path);
        ASSERT_TRUE(mount.has_value()) << c.path.toStdString();
        EXPECT_EQ(mount->point, c.point) << c.path.toStdString();
    }
}

TEST(DiskDevices, WholeDiskNames)
{
    // Trailing digits alone do not decide: sda1 loses its 1, but in nvme0n1 the digit is part of
    // the disk's name, and only a p with digits after it goes. x1, dm-0 and loop0 stay whole.
    const std::pair<const char *, const char *> names[] = {
        {"disk3s1", "disk3"},   {"disk0", "disk0"}, {"x1", "x1"},     {"nvme0n1p2", "nvme0n1"},
        {"nvme0n1", "nvme0n1"}, {"sda1", "sda"},    {"sda", "sda"},   {"mmcblk0p1", "mmcblk0"},
        {"mmcblk0", "mmcblk0"}, {"vdb12", "vdb"},   {"dm-0", "dm-0"}, {"loop0", "loop0"},
    };
    for (const auto &[name, whole] : names)
        EXPECT_EQ(platform::wholeDiskName(QString::fromLatin1(name)), QString::fromLatin1(whole)) << name;
}

TEST(DiskDevices, HealthLogNeedsTheControllerNode)
{
    // The fixture has no device nodes: an NVMe disk yields no log, as for a
    // user whom the node refuses; other buses have none to give.
    DiskTree tree;
    tree.addNvme("nvme0n1", 259, 0, 512'110'190'592);
    tree.addSata("sda", 8, 0, 1'000'000'000'000);
    const DiskDevices devices(tree.root());
    const QList<BlockDisk> disks = devices.wholeDisks().value_or(QList<BlockDisk>());
    // Without this count an empty list would let the loop pass with nothing checked.
    ASSERT_EQ(disks.size(), 2);
    for (const BlockDisk &disk : disks)
        EXPECT_FALSE(devices.healthLog(disk).has_value()) << disk.name.toStdString();
}

TEST(DiskDevices, SmartStatusFromUDisks)
{
    PrivateSystemBus bus(QStringLiteral(VESK_TEST_FIXTURES "/../platform/udisks2_drives.py"),
                         QStringLiteral("org.freedesktop.UDisks2"));
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    const DiskDevices devices;
    const std::pair<const char *, std::optional<QString>> cases[] = {
        {"sda", QStringLiteral("Verified")},
        {"sdb", QStringLiteral("Failing")},
        {"sdc", std::nullopt},     // SMART off
        {"nvme0n1", std::nullopt}, // not ATA
        {"dm-0", std::nullopt},    // no drive
        {"sdz", std::nullopt},     // unknown
    };
    for (const auto &[name, status] : cases) {
        // Only the name is filled in, so the status has to be found from it alone.
        BlockDisk disk;
        disk.name = QString::fromLatin1(name);
        EXPECT_EQ(devices.smartStatus(disk), status) << name;
    }
}
