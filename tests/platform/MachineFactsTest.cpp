/*
 * Checks the facts about a machine, such as model, processor, system release, disk, network and
 * battery, by reading a made-up /proc, /sys and /etc from a temporary folder. A test writes the
 * files it needs into a FactsTree, takes a reader for that root and compares the answers. Files
 * that are not there give an empty string, zero counts or no value, so a test writes no more than
 * the facts it asks for. One test reads the running machine instead and is skipped without /proc.
 * The temporary folder goes away with its tree, so the tree must outlive the reads.
 */
#include "platform/sensors/MachineFacts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A machine's /proc, /sys and /etc in a temporary folder.
class FactsTree
{
public:
    // Makes the parent folders on the way and replaces earlier text. The file is closed on return,
    // so its text is on disk before a test reads any facts.
    void write(const QString &relative, const QByteArray &text)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // For entries whose mere presence matters, such as the "device" folder of a network card.
    void mkdir(const QString &relative) { QDir().mkpath(m_dir.filePath(relative)); }
    // Both names are relative to the tree and are turned into full paths, so the link leads to its
    // target however deep it lies itself.
    void link(const QString &target, const QString &relative)
    {
        QDir().mkpath(QFileInfo(m_dir.filePath(relative)).path());
        ASSERT_TRUE(QFile::link(m_dir.filePath(target), m_dir.filePath(relative)));
    }
    platform::MachineFacts facts() const { return platform::MachineFacts(m_dir.path()); }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST(MachineFacts, ModelChipAndCores)
{
    FactsTree tree;
    // An empty tree: every query has to cope with missing files.
    const platform::MachineFacts empty = tree.facts();
    EXPECT_EQ(empty.modelID(), QString());
    EXPECT_EQ(empty.chip(), QString());
    EXPECT_EQ(empty.cores(), (platform::CoreCounts{0, 0}));
    EXPECT_EQ(empty.serial(), QString());
    EXPECT_FALSE(empty.bootTime().has_value());

    // The model ID comes from product_name and the readable name from product_version. Both lose
    // their line end.
    tree.write("sys/class/dmi/id/product_name", "20XW003JUS\n");
    tree.write("sys/class/dmi/id/product_version", "ThinkPad X1 Carbon Gen 9\n");
    tree.write("sys/class/dmi/id/product_serial", "PF2ABCDE\n");
    // Each logical processor repeats the model name; the chip is that name once.
    tree.write("proc/cpuinfo", "processor\t: 0\nmodel name\t: 11th Gen Intel(R) Core(TM) i7-1165G7\n\n"
                               "processor\t: 1\nmodel name\t: 11th Gen Intel(R) Core(TM) i7-1165G7\n");
    tree.write("proc/stat", "cpu  1 2 3 4\nbtime 1700000000\n");
    // Two logical processors per performance core, one per efficiency core.
    tree.write("sys/devices/cpu_core/cpus", "0-3\n");
    tree.write("sys/devices/cpu_atom/cpus", "4-5\n");
    // Indexed by logical processor. Processors 0-3 carry the core ids 0, 0, 1, 1, which makes 2
    // performance cores; 4 and 5 carry 8 and 9, which makes 2 efficiency cores. Counting logical
    // processors would give 4 and 2 instead.
    const int coreIds[] = {0, 0, 1, 1, 8, 9};
    for (int cpu = 0; cpu < 6; ++cpu) {
        tree.write(QStringLiteral("sys/devices/system/cpu/cpu%1/topology/core_id").arg(cpu),
                   QByteArray::number(coreIds[cpu]));
        // Core ids are unique within one processor package only, so the package id belongs to a
        // core's identity.
        tree.write(QStringLiteral("sys/devices/system/cpu/cpu%1/topology/physical_package_id").arg(cpu), "0");
    }
    const platform::MachineFacts facts = tree.facts();
    EXPECT_EQ(facts.modelID(), "20XW003JUS");
    EXPECT_EQ(facts.productName(), "ThinkPad X1 Carbon Gen 9");
    EXPECT_EQ(facts.chip(), "11th Gen Intel(R) Core(TM) i7-1165G7");
    EXPECT_EQ(facts.cores(), (platform::CoreCounts{2, 2}));
    EXPECT_EQ(facts.serial(), "PF2ABCDE");
    EXPECT_EQ(facts.bootTime(), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));

    // Not hybrid: every core is a performance core.
    FactsTree plain;
    // There is no cpu_core or cpu_atom list and no topology, so the two processors online count as
    // two performance cores.
    plain.write("sys/devices/system/cpu/online", "0-1\n");
    // Device-tree strings end in a zero byte. The length of 31 is the 30 characters of text plus
    // that byte, which must not show up in the model.
    plain.write("proc/device-tree/model", QByteArray("Raspberry Pi 4 Model B Rev 1.4\0", 31));
    // Without a "model name" line the chip comes from "Hardware".
    plain.write("proc/cpuinfo", "processor\t: 0\nHardware\t: BCM2835\n");
    EXPECT_EQ(plain.facts().cores(), (platform::CoreCounts{2, 0}));
    EXPECT_EQ(plain.facts().modelID(), "Raspberry Pi 4 Model B Rev 1.4");
    EXPECT_EQ(plain.facts().productName(), "Raspberry Pi 4 Model B Rev 1.4");
    EXPECT_EQ(plain.facts().chip(), "BCM2835");
}

// Files under /proc report a size of 0: the facts read from them line by line
// (the processor, the boot time, the root file system) come through all the
// same on the machine running the test.
TEST(MachineFacts, LinesOfTheRunningMachinesProcFiles)
{
    if (!QFile::exists(QStringLiteral("/proc/stat")))
        GTEST_SKIP() << "no /proc";
    // Made without a root, so it reads the real files of this machine.
    const platform::MachineFacts facts;
    const std::optional<QDateTime> booted = facts.bootTime();
    ASSERT_TRUE(booted.has_value());
    EXPECT_LT(*booted, QDateTime::currentDateTimeUtc());
    EXPECT_FALSE(facts.fileSystem().isEmpty());
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    // Not every processor type has a "model name" line in cpuinfo, so the chip is demanded only
    // where the line is there.
    if (cpuinfo.open(QIODevice::ReadOnly) && cpuinfo.readAll().contains("model name"))
        EXPECT_FALSE(facts.chip().isEmpty());
}

TEST(MachineFacts, SystemReleaseFromOsReleaseAndTheKernel)
{
    struct Case
    {
        QByteArray osRelease;
        // Debian's point release, which its os-release leaves out; empty for none.
        QByteArray debianVersion;
        // The version is filled up to three parts: 12 becomes 12.0.0, 24.04 becomes 24.04.0, and
        // without a VERSION_ID it is 0.0.0.
        platform::SystemRelease expected;
    };
    const QByteArray debian12 =
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n";
    // debian_version refines the version only when its number belongs to the same release: 12.11
    // fits VERSION_ID 12 and gives 12.11.0, while 11.9 and a codename leave 12.0.0.
    const Case cases[] = {
        {debian12, {}, {"Debian GNU/Linux", "12.0.0", "6.1.0-18-amd64", false}},
        {debian12, "12.11\n", {"Debian GNU/Linux", "12.11.0", "6.1.0-18-amd64", false}},
        // A testing system's codename, or another release's number, says nothing of this one.
        {debian12, "trixie/sid\n", {"Debian GNU/Linux", "12.0.0", "6.1.0-18-amd64", false}},
        {debian12, "11.9\n", {"Debian GNU/Linux", "12.0.0", "6.1.0-18-amd64", false}},
        {"NAME=Ubuntu\nVERSION_ID=\"24.04\"\n", "trixie/sid\n", {"Ubuntu", "24.04.0", "6.1.0-18-amd64", false}},
        {"NAME=\"Arch Linux\"\n", {}, {"Arch Linux", "0.0.0", "6.1.0-18-amd64", false}},
    };
    for (const Case &c : cases) {
        FactsTree tree;
        tree.write("etc/os-release", c.osRelease);
        // Left out altogether when empty, so the case tests a missing file and not an empty one.
        if (!c.debianVersion.isEmpty())
            tree.write("etc/debian_version", c.debianVersion);
        tree.write("proc/sys/kernel/osrelease", "6.1.0-18-amd64\n");
        EXPECT_EQ(tree.facts().systemRelease(), c.expected) << c.osRelease.constData() << c.debianVersion.constData();
    }
}

TEST(MachineFacts, DiskOfTheStartupVolumeThroughPartitionsAndMappers)
{
    FactsTree tree;
    const QString disk = "sys/devices/pci0000:00/nvme/nvme0/nvme0n1";
    // The model is padded with spaces, which the expected name does not have.
    tree.write(disk + "/device/model", "Samsung SSD 980 PRO 1TB          \n");
    // The partition lies inside its disk's folder and has no model of its own, so the search has
    // to step up to the parent.
    tree.write(disk + "/nvme0n1p3/partition", "3\n");
    tree.write("sys/devices/virtual/block/dm-0/dm/name", "cryptroot\n");
    // A mapped volume names what it is built on in "slaves"; this link leads from the mapper to
    // the partition.
    tree.link(disk + "/nvme0n1p3", "sys/devices/virtual/block/dm-0/slaves/nvme0n1p3");
    // /sys/dev/block finds a device by its major and minor number, which is how diskModel is
    // asked.
    tree.link(disk + "/nvme0n1p3", "sys/dev/block/259:3");
    tree.link("sys/devices/virtual/block/dm-0", "sys/dev/block/253:0");
    const platform::MachineFacts facts = tree.facts();
    EXPECT_EQ(facts.diskModel(259, 3), "Samsung SSD 980 PRO 1TB");
    // The longest way: 253:0 leads to dm-0, its slave to nvme0n1p3, and that one's parent to the
    // disk with the model.
    EXPECT_EQ(facts.diskModel(253, 0), "Samsung SSD 980 PRO 1TB");
    // No entry exists for 8:1, which gives an empty name.
    EXPECT_EQ(facts.diskModel(8, 1), QString());

    // Written after the reader was made, so the mounts have to be read at the time of the
    // question.
    tree.write("proc/self/mounts", "sysfs /sys sysfs rw 0 0\n/dev/mapper/cryptroot / ext4 rw 0 0\n"
                                   "overlay / overlay rw 0 0\n/dev/nvme0n1p1 /boot/efi vfat rw 0 0\n");
    EXPECT_EQ(facts.fileSystem(), "overlay"); // the last mount on "/" is in force
}

TEST(MachineFacts, LocalAddressOfTheLanInterfaces)
{
    FactsTree tree;
    tree.mkdir("sys/class/net/lo");
    tree.mkdir("sys/class/net/docker0/bridge");
    tree.mkdir("sys/class/net/wlp2s0/device");
    tree.mkdir("sys/class/net/eth0/device");
    const platform::MachineFacts facts = tree.facts();
    // The cards with a "device" entry count, while the loopback and the bridge do not. The list is
    // sorted by name, although wlp2s0 was made first.
    EXPECT_EQ(facts.lanInterfaces(), (QStringList{"eth0", "wlp2s0"}));

    using A = platform::InterfaceAddress;
    struct Case
    {
        const char *name;
        QList<A> addresses;
        std::optional<QString> expected;
    };
    // The first address that is up and belongs to a LAN interface wins. The order is that of the
    // addresses passed in, not of the sorted interface list: the last case gives wlp2s0's address
    // ahead of eth0's.
    const Case cases[] = {
        {"lo, docker0 and wlp2s0 up",
         {A{"lo", "127.0.0.1", true}, A{"docker0", "172.17.0.1", true}, A{"wlp2s0", "192.168.1.23", true}},
         QStringLiteral("192.168.1.23")},
        {"lo only", {A{"lo", "127.0.0.1", true}}, std::nullopt},
        {"the card is down", {A{"eth0", "10.0.0.2", false}}, std::nullopt},
        {"first in system order",
         {A{"wlp2s0", "192.168.1.23", true}, A{"eth0", "10.0.0.2", true}},
         QStringLiteral("192.168.1.23")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(facts.localIPv4(c.addresses), c.expected) << c.name;
}

TEST(MachineFacts, BatteryFacts)
{
    FactsTree tree;
    EXPECT_FALSE(tree.facts().battery().has_value());
    tree.write("sys/class/power_supply/AC/type", "Mains\n");
    tree.write("sys/class/power_supply/AC/online", "0\n");
    tree.write("sys/class/power_supply/BAT0/type", "Battery\n");
    tree.write("sys/class/power_supply/BAT0/status", "Discharging\n");
    tree.write("sys/class/power_supply/BAT0/capacity", "64\n");
    tree.write("sys/class/power_supply/BAT0/cycle_count", "311\n");
    // The kernel counts in millionths. Energy becomes charge through the design voltage: 57 Wh /
    // 11.55 V gives 4935 mAh, and 45.6 Wh gives 3948 mAh. With the present 11.8 V the first would
    // come out near 4831.
    tree.write("sys/class/power_supply/BAT0/voltage_min_design", "11550000\n");
    tree.write("sys/class/power_supply/BAT0/energy_full_design", "57000000\n");
    tree.write("sys/class/power_supply/BAT0/energy_full", "45600000\n");
    tree.write("sys/class/power_supply/BAT0/voltage_now", "11800000\n");
    tree.write("sys/class/power_supply/BAT0/power_now", "8500000\n");
    const std::optional<platform::BatteryFacts> battery = tree.facts().battery();
    ASSERT_TRUE(battery.has_value());
    EXPECT_EQ(battery->cycles, 311);
    EXPECT_EQ(battery->designCapacity, 4935);
    EXPECT_EQ(battery->fullCapacity, 3948);
    // Full against design: 45.6 / 57 = 80 percent. It is separate from the current charge of 64,
    // which comes from "capacity".
    EXPECT_EQ(battery->maxCapacityPercent, 80);
    EXPECT_TRUE(battery->currentChargeKnown);
    EXPECT_EQ(battery->currentCharge, 64);
    EXPECT_DOUBLE_EQ(*battery->voltage, 11.8);
    // power_now has no sign; the status "Discharging" makes the 8.5 W negative.
    EXPECT_DOUBLE_EQ(*battery->watts, -8.5);
    EXPECT_FALSE(battery->charging);
    EXPECT_FALSE(battery->externalConnected);
    // No temperature file was written, so the value is absent rather than zero.
    EXPECT_FALSE(battery->temperature.has_value());
}
