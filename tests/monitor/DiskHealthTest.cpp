/*
 * Checks how DiskHealth turns NVMe log bytes, a disk tree and a mount table into a list of disks
 * with wear, verdict and a folder for speed tests. The parser is tested on bytes alone. The
 * DiskList tests share one machine that SetUp lays out in a DiskTree, and FixtureDisks serves that
 * tree together with logs and verdicts kept by disk name. The last test builds a new tree for each
 * case, because there the mounts decide the answer. Block devices are tied to mounts by major and
 * minor number, so the numbers given to addPartition and mount have to agree.
 */
#include "monitor/DiskHealth.h"

#include "support/DiskTree.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Log = DiskTree::Log;

// Resolves symbolic links, so that mount points and expected folders are spelled alike even where
// the temporary folder is reached through a link. Qt returns an empty string for a path that does
// not exist, so the folder must be there already.
QString canonicalDir(const QTemporaryDir &dir)
{
    return QFileInfo(dir.path()).canonicalFilePath();
}

QString canonicalHome(const TempHome &home)
{
    return QFileInfo(home.path()).canonicalFilePath();
}

} // namespace

TEST(DiskHealth, ParsesTheHealthLog)
{
    struct Temperature
    {
        int kelvin;
        std::optional<int> celsius;
    };
    // The log holds kelvin and the result is kelvin minus 273: 201 gives -72, 310 gives 37. Both
    // ends, 200 and 400, lie outside the accepted range; they cost the log its temperature but not
    // its other values.
    const Temperature temperatures[] = {{200, std::nullopt}, {201, -72}, {310, 37}, {399, 126}, {400, std::nullopt}};
    for (const Temperature &t : temperatures) {
        const auto smart = DiskHealth::parseSMART(DiskTree::healthLog({.kelvin = t.kelvin}));
        ASSERT_TRUE(smart.has_value());
        EXPECT_EQ(smart->temperatureC, t.celsius) << t.kelvin;
    }

    const auto smart = DiskHealth::parseSMART(DiskTree::healthLog({.warning = 0x04,
                                                                   .spare = 97,
                                                                   .threshold = 10,
                                                                   .used = 120,
                                                                   .unitsRead = 1,
                                                                   .unitsWritten = 160'000'000,
                                                                   .powerCycles = 1'234,
                                                                   .powerOnHours = 8'760,
                                                                   .unsafeShutdowns = 41,
                                                                   .mediaErrors = 2}));
    ASSERT_TRUE(smart.has_value());
    EXPECT_EQ(smart->criticalWarning, 0x04);
    EXPECT_EQ(smart->availableSpare, 97);
    EXPECT_EQ(smart->spareThreshold, 10);
    // Wear may pass 100 and must come through uncapped.
    EXPECT_EQ(smart->percentUsed, 120);
    // One data unit is 1,000 blocks of 512 bytes; the counters' high halves
    // are not read (the fixture fills the one of data units read).
    EXPECT_EQ(smart->bytesRead, 512'000.0);
    // 160,000,000 units make 81,920,000,000,000 bytes. A double holds that whole number exactly,
    // so plain equality works.
    EXPECT_EQ(smart->bytesWritten, 160'000'000 * 512'000.0);
    EXPECT_EQ(smart->powerCycles, 1'234u);
    EXPECT_EQ(smart->powerOnHours, 8'760u);
    EXPECT_EQ(smart->unsafeShutdowns, 41u);
    EXPECT_EQ(smart->mediaErrors, 2u);

    const QByteArray full = DiskTree::healthLog({.used = 7});
    // 192 bytes are the least the parser accepts: one byte fewer is refused, while a log cut right
    // there still yields its values.
    EXPECT_FALSE(DiskHealth::parseSMART(full.left(191)).has_value());
    ASSERT_TRUE(DiskHealth::parseSMART(full.left(192)).has_value());
    EXPECT_EQ(DiskHealth::parseSMART(full.left(192))->percentUsed, 7);
    EXPECT_FALSE(DiskHealth::parseSMART(QByteArray()).has_value());
}

// An NVMe start-up disk with a log, a second internal SATA disk, a USB stick
// with a writable volume and an enclosure whose only volume is read-only,
// besides a disk image and a RAM disk.
class DiskList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        media = canonicalDir(mediaDir) + QStringLiteral("/tester");
        QDir().mkpath(media + QStringLiteral("/STICK"));
        QDir().mkpath(media + QStringLiteral("/.hidden"));
        QDir().mkpath(media + QStringLiteral("/Backup"));
        cache = home.filePath(QStringLiteral("Library/Caches/Vesk"));
        tree.addNvme("nvme0n1", 259, 0, 512'110'190'592, QStringLiteral("  \t "));
        tree.addPartition("nvme0n1", "nvme0n1p2", 259, 2);
        tree.addSata("sda", 8, 0, 2'000'398'934'016, true, "WDC WD20EZAZ-00L");
        // No mount below names 8:1, which is what leaves sda without a volume.
        tree.addPartition("sda", "sda1", 8, 1);
        tree.addUsb("sdb", 8, 16, 61'530'439'680);
        tree.addPartition("sdb", "sdb1", 8, 17);
        tree.addPartition("sdb", "sdb2", 8, 18);
        tree.addUsb("sdc", 8, 32, 1'000'204'886'016, false, "Expansion HDD");
        tree.addPartition("sdc", "sdc1", 8, 33);
        // Neither the loop device nor the RAM disk may turn up in the list, which the tests expect
        // to hold four disks.
        tree.addVirtual("loop0", 7, 0);
        tree.addVirtual("zram0", 252, 0);
        tree.mount("/", 259, 2, "ext4", "/dev/nvme0n1p2");
        tree.mount(QStringLiteral("/tmp"), 0, 30, "tmpfs", "tmpfs");
        // The home gets a mount of its own because a home under /tmp would otherwise count as part
        // of the tmpfs above, and the cache folder with it.
        tree.mount(canonicalHome(home), 259, 2, "ext4", "/dev/nvme0n1p2");
        // The hidden mount of sdb comes before the visible one on purpose: code that took the
        // first mount of the disk would pick this folder instead of STICK.
        tree.mount(media + QStringLiteral("/.hidden"), 8, 18, "vfat", "/dev/sdb2");
        tree.mount(media + QStringLiteral("/STICK"), 8, 17, "vfat", "/dev/sdb1");
        // The folder itself is as writable as STICK; the final argument marks the mount read-only,
        // and that must be enough to rule it out.
        tree.mount(media + QStringLiteral("/Backup"), 8, 33, "ntfs3", "/dev/sdc1", true);
        devices = std::make_unique<FixtureDisks>(tree.root());
        devices->roots = {media};
        // nvme0n1 gets a log and no verdict, sda a verdict and no log, so a mix-up of the two
        // sources would show in the list.
        devices->logs.insert(QStringLiteral("nvme0n1"), DiskTree::healthLog({.used = 3}));
        devices->statuses.insert(QStringLiteral("sda"), QStringLiteral("Verified"));
    }

    TempHome home;
    QTemporaryDir mediaDir;
    QString media;
    // SetUp does not create this folder, yet it is the expected answer for the start-up disk.
    QString cache;
    DiskTree tree;
    // Created in SetUp once the tree is filled. As the last member it is destroyed first, before
    // the tree whose root it was given.
    std::unique_ptr<FixtureDisks> devices;
};

TEST_F(DiskList, InternalDisksFirstWithLogsVerdictsAndTestFolders)
{
    const QList<DiskHealthInfo> disks = DiskHealth::listDisks(*devices, cache);
    QStringList names;
    for (const DiskHealthInfo &disk : disks)
        names << disk.bsd;
    EXPECT_EQ(names, QStringList({"nvme0n1", "sda", "sdb", "sdc"}));
    ASSERT_EQ(disks.size(), 4);

    const DiskHealthInfo &nvme = disks[0];
    EXPECT_EQ(nvme.name, "nvme0n1"); // a model of blanks only
    EXPECT_TRUE(nvme.isInternal);
    EXPECT_TRUE(nvme.solidState);
    EXPECT_EQ(nvme.bus, "NVMe");
    EXPECT_EQ(nvme.size, 512'110'190'592);
    ASSERT_TRUE(nvme.smart.has_value());
    EXPECT_EQ(nvme.smart->percentUsed, 3);
    EXPECT_FALSE(nvme.smartStatus.has_value());
    // The program's cache folder lies on the start-up disk.
    EXPECT_EQ(nvme.volume, cache);

    const DiskHealthInfo &sata = disks[1];
    EXPECT_EQ(sata.name, "WDC WD20EZAZ-00L");
    EXPECT_FALSE(sata.solidState);
    EXPECT_EQ(sata.smartStatus, QStringLiteral("Verified"));
    EXPECT_FALSE(sata.smart.has_value());
    // Internal, but no mount of it this user may write in.
    EXPECT_FALSE(sata.volume.has_value());

    // The stick's first visible writable volume; the enclosure's only volume
    // is read-only.
    EXPECT_FALSE(disks[2].isInternal);
    EXPECT_EQ(disks[2].volume, media + QStringLiteral("/STICK"));
    EXPECT_FALSE(disks[3].volume.has_value());

    // The start-up disk is absent although its mounts are writable, and sdc is absent because its
    // mount is read-only.
    EXPECT_EQ(DiskHealth::writableVolumes(*devices), (QMap<QString, QString>{{"sdb", media + "/STICK"}}));
    EXPECT_EQ(DiskHealth::readSMART(*devices).keys(), QStringList({"nvme0n1"}));
}

TEST_F(DiskList, StartUpDiskLogIsItsOwnOrNone)
{
    // The root mount is on partition 259:2, nvme0n1p2; the answer has to be the whole disk that
    // holds it.
    EXPECT_EQ(DiskHealth::rootPhysicalStore(*devices), QStringLiteral("nvme0n1"));
    ASSERT_TRUE(DiskHealth::bootDisk(*devices).has_value());
    EXPECT_EQ(DiskHealth::bootDisk(*devices)->percentUsed, 3);

    // The start-up disk has no log and an external disk has one: its wear
    // is not the start-up disk's.
    devices->logs.clear();
    devices->logs.insert(QStringLiteral("sdb"), DiskTree::healthLog({.used = 64}));
    EXPECT_FALSE(DiskHealth::bootDisk(*devices).has_value());

    // No start-up disk known.
    FixtureDisks bare(QTemporaryDir().path());
    // The temporary QTemporaryDir above is destroyed at the end of its declaration and takes its
    // folder along, so this root no longer exists. The queries must answer with nothing instead of
    // failing.
    EXPECT_FALSE(DiskHealth::rootPhysicalStore(bare).has_value());
    EXPECT_FALSE(DiskHealth::bootDisk(bare).has_value());
    EXPECT_TRUE(DiskHealth::listDisks(bare, cache).isEmpty());
}

TEST(DiskHealth, InternalTestFolderIsOnItsOwnDiskAndNeverInMemory)
{
    TempHome home;
    QTemporaryDir otherDir;
    const QString other = canonicalDir(otherDir);
    const QString cache = home.filePath(QStringLiteral("Library/Caches/Vesk"));
    struct Case
    {
        const char *name;
        // Adds the mounts of one case to a fresh tree. The lambdas hold home and other by
        // reference, so both must outlive the loop.
        std::function<void(DiskTree &)> mounts;
        const char *disk;
        // Empty when the disk offers no folder to write in.
        std::optional<QString> folder;
    };
    const Case cases[] = {
        {"tmpfs /tmp, the cache folder on the disk",
         [&](DiskTree &t) {
             t.mount("/", 259, 2, "ext4", "/dev/nvme0n1p2");
             t.mount(QStringLiteral("/tmp"), 0, 30, "tmpfs", "tmpfs");
             t.mount(canonicalHome(home), 259, 2, "ext4", "/dev/nvme0n1p2");
         },
         "nvme0n1", cache},
        {"the home in memory: a writable mount of the disk",
         [&](DiskTree &t) {
             // This puts the cache folder in memory, where a test would measure RAM, so the choice
             // falls to the other mount of the same disk.
             t.mount(canonicalHome(home), 0, 30, "tmpfs", "tmpfs");
             t.mount(other, 259, 2, "ext4", "/dev/nvme0n1p2");
         },
         "nvme0n1", other},
        {"a second disk: its own mount, not the cache folder",
         [&](DiskTree &t) {
             // The cache folder is writable but lies on nvme0n1, while sda is the disk asked for.
             t.mount(canonicalHome(home), 259, 2, "ext4", "/dev/nvme0n1p2");
             t.mount(other, 8, 1, "ext4", "/dev/sda1");
         },
         "sda", other},
        {"a read-only mount of the disk",
         [&](DiskTree &t) {
             // Both mounts belong to the right disk, so the read-only flag alone accounts for the
             // missing folder.
             t.mount(canonicalHome(home), 259, 2, "ext4", "/dev/nvme0n1p2", true);
             t.mount(other, 259, 2, "ext4", "/dev/nvme0n1p2", true);
         },
         "nvme0n1", std::nullopt},
    };
    for (const Case &c : cases) {
        // A new tree for each case keeps the mounts of one from leaking into the next; the disks
        // stay the same throughout.
        DiskTree tree;
        tree.addNvme("nvme0n1", 259, 0, 512'110'190'592);
        tree.addPartition("nvme0n1", "nvme0n1p2", 259, 2);
        tree.addSata("sda", 8, 0, 2'000'398'934'016);
        tree.addPartition("sda", "sda1", 8, 1);
        c.mounts(tree);
        const FixtureDisks devices(tree.root());
        EXPECT_EQ(DiskHealth::internalTestFolder(devices, QString::fromLatin1(c.disk), cache), c.folder) << c.name;
    }
}
