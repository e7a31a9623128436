/*
 * Checks which mounts count as pseudo file systems and how the host reports a volume's capacity.
 * The first test parses a fixed mount table, then an empty one, then the running system's own. The
 * second sets the host's figures for a temporary folder against QStorageInfo, then asks about a
 * path that does not exist.
 */
#include "platform/volumes/MountedVolumes.h"
#include "platform/volumes/Volumes.h"

#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(MountedVolumes, PseudoFileSystemsComeFromTheMountTable)
{
    // The fields before the lone dash vary in number: the cgroup2 line has no shared or master
    // field, the proc line has one. The type is the word after the dash.
    const QByteArray table = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                             "23 22 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
                             "24 22 0:22 / /sys rw,nosuid shared:7 - sysfs sysfs rw\n"
                             "25 22 0:23 / /run rw,nosuid shared:13 - tmpfs tmpfs rw,mode=755\n"
                             "26 24 0:24 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
                             "27 22 8:2 / /home rw,relatime shared:30 - ext4 /dev/sda2 rw\n"
                             "28 22 0:25 / /mnt/with\\040space rw - tmpfs tmpfs rw\n"
                             "29 22 0:26 / /media/usb rw master:2 - vfat /dev/sdb1 rw\n"
                             "garbage line\n"
                             "30 22 0:27 / /dev rw - devtmpfs udev rw\n";
    // Table order is kept, \040 becomes a space, and the ext4, vfat and garbage lines drop out.
    EXPECT_EQ(platform::pseudoFileSystemMounts(table),
              (QStringList{"/proc", "/sys", "/run", "/sys/fs/cgroup", "/mnt/with space", "/dev"}));
    EXPECT_TRUE(platform::pseudoFileSystemMounts(QByteArray()).isEmpty());
    // This machine's own table names /proc.
    EXPECT_TRUE(platform::pseudoFileSystemMounts().contains(QStringLiteral("/proc")));
}

// The host's own capacity reading (every other test reads a disk of its own):
// the volume of a real folder in whole bytes, nothing for a path that is not
// there.
TEST(HostVolumes, CapacityOfTheVolumeHoldingAPath)
{
    const platform::Volumes host;
    QTemporaryDir folder;
    const platform::VolumeCapacity capacity = host.capacity(folder.path());
    ASSERT_TRUE(capacity.ok);
    EXPECT_EQ(capacity.total, QStorageInfo(folder.path()).bytesTotal());
    ASSERT_TRUE(capacity.available.has_value());
    // Free space can change between two readings, so it is only held to the range from 0 to total.
    EXPECT_GE(*capacity.available, 0);
    EXPECT_LE(*capacity.available, *capacity.total);
    EXPECT_FALSE(capacity.availableForImportantUsage.has_value());
    // With no figure for important usage, the plain available bytes are the answer.
    EXPECT_EQ(capacity.freeForUse(), *capacity.available);

    const platform::VolumeCapacity missing = host.capacity(folder.filePath(QStringLiteral("gone/away")));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.freeForUse(), 0);
}
