/*
 * Writes a made-up sysfs and mount table into a temporary folder and offers a device source that
 * reads from it. The bus-specific methods choose a device path and pass it to addDisk, which
 * writes the attribute files and the links to them. Each added device's folder is remembered by
 * name, and partitions and virtual devices look up their disk or slaves there, so those must be
 * added first. FixtureDisks takes the folder's root and answers health queries from tables the
 * test fills.
 */
#include "support/DiskTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

DiskTree::DiskTree()
{
    QDir().mkpath(m_dir.filePath(QStringLiteral("sys/block")));
    QDir().mkpath(m_dir.filePath(QStringLiteral("sys/dev/block")));
    QDir().mkpath(m_dir.filePath(QStringLiteral("sys/class/block")));
    QDir().mkpath(m_dir.filePath(QStringLiteral("proc/self")));
    // The mount table exists from the start, so a tree without mounts reads as an empty table
    // rather than a missing file.
    write(QStringLiteral("proc/self/mountinfo"), QByteArray());
}

// Replaces the whole file and makes missing parent folders, so callers need no order among the
// attributes.
void DiskTree::write(const QString &relative, const QByteArray &text)
{
    const QString path = m_dir.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

// Both arguments are relative to the root; sys/block/sda pointing to sys/devices/x/sda is stored
// as ../devices/x/sda.
void DiskTree::link(const QString &relative, const QString &target)
{
    const QString path = m_dir.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    // Relative, as the kernel's links are.
    QFile::link(QDir(QFileInfo(path).path()).relativeFilePath(m_dir.filePath(target)), path);
}

void DiskTree::addDisk(const QString &place, const QString &name, int major, int minor, qint64 size, bool removable,
                       bool rotational, const QString &model)
{
    const QString folder = QStringLiteral("sys/devices/") + place + u'/' + name;
    m_folders.insert(name, folder);
    // The size file counts 512-byte sectors whatever the disk: 512,000,000,000 bytes become
    // 1000000000.
    write(folder + QStringLiteral("/size"), QByteArray::number(size / 512) + '\n');
    write(folder + QStringLiteral("/removable"), removable ? "1\n" : "0\n");
    write(folder + QStringLiteral("/queue/rotational"), rotational ? "1\n" : "0\n");
    write(folder + QStringLiteral("/dev"), QStringLiteral("%1:%2\n").arg(major).arg(minor).toUtf8());
    // A null model, as addMmc passes, leaves the file out. Otherwise blanks pad the text as the
    // kernel does, so the reader has to trim.
    if (!model.isNull())
        write(folder + QStringLiteral("/device/model"), model.toUtf8() + "    \n");
    link(QStringLiteral("sys/block/") + name, folder);
    link(QStringLiteral("sys/class/block/") + name, folder);
    link(QStringLiteral("sys/dev/block/%1:%2").arg(major).arg(minor), folder);
}

void DiskTree::addNvme(const QString &name, int major, int minor, qint64 size, const QString &model)
{
    // Keeps what precedes the second "n": "nvme0n1" splits into "", "vme0" and "1", and the first
    // two joined again give "nvme0".
    const QString controller = name.section(QLatin1Char('n'), 0, 1);
    addDisk(QStringLiteral("pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/") + controller, name, major, minor, size, false,
            false, model);
}

void DiskTree::addSata(const QString &name, int major, int minor, qint64 size, bool rotational, const QString &model)
{
    addDisk(QStringLiteral("pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block"), name, major, minor, size,
            false, rotational, model);
}

// Rotational is always reported as 1 here, so such a disk cannot be told from a spinning one by
// that flag.
void DiskTree::addUsb(const QString &name, int major, int minor, qint64 size, bool removable, const QString &model)
{
    addDisk(QStringLiteral("pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host3/target3:0:0/3:0:0:0/block"), name, major,
            minor, size, removable, true, model);
}

void DiskTree::addMmc(const QString &name, int major, int minor, qint64 size, const QString &type)
{
    const QString place = QStringLiteral("pci0000:00/0000:00:1a.0/mmc_host/mmc0/mmc0:0001/block");
    // A card in a slot can be taken out; soldered memory cannot.
    addDisk(place, name, major, minor, size, type == QLatin1String("SD"), false, QString());
    // addDisk has already made the device's folder; these two files add what only cards have. The
    // type decides the removable flag above: "SD" gives 1, any other text 0.
    write(QStringLiteral("sys/devices/") + place + u'/' + name + QStringLiteral("/device/type"), type.toUtf8());
    write(QStringLiteral("sys/devices/") + place + u'/' + name + QStringLiteral("/device/name"), "SD64G\n");
}

// The folder sits inside the disk's own, which is how a partition leads back to its disk. It gets
// no sys/block link, as that folder lists whole devices only.
void DiskTree::addPartition(const QString &disk, const QString &name, int major, int minor)
{
    const QString folder = m_folders.value(disk) + u'/' + name;
    m_folders.insert(name, folder);
    write(folder + QStringLiteral("/partition"), "1\n");
    write(folder + QStringLiteral("/dev"), QStringLiteral("%1:%2\n").arg(major).arg(minor).toUtf8());
    link(QStringLiteral("sys/class/block/") + name, folder);
    link(QStringLiteral("sys/dev/block/%1:%2").arg(major).arg(minor), folder);
}

void DiskTree::addVirtual(const QString &name, int major, int minor, const QStringList &slaves,
                          const QString &mapperName, qint64 size)
{
    const QString folder = QStringLiteral("sys/devices/virtual/block/") + name;
    m_folders.insert(name, folder);
    write(folder + QStringLiteral("/size"), QByteArray::number(size / 512) + '\n');
    write(folder + QStringLiteral("/removable"), "0\n");
    write(folder + QStringLiteral("/queue/rotational"), "0\n");
    if (!mapperName.isEmpty())
        write(folder + QStringLiteral("/dm/name"), mapperName.toUtf8() + '\n');
    // Made even without slaves, so the folder is then present but empty.
    QDir().mkpath(m_dir.filePath(folder + QStringLiteral("/slaves")));
    // Each link leads to the folder recorded for that slave, which may be a disk, a partition or
    // another virtual device, so stacks can be built from the bottom up.
    for (const QString &slave : slaves)
        link(folder + QStringLiteral("/slaves/") + slave, m_folders.value(slave));
    link(QStringLiteral("sys/block/") + name, folder);
    link(QStringLiteral("sys/class/block/") + name, folder);
    link(QStringLiteral("sys/dev/block/%1:%2").arg(major).arg(minor), folder);
}

void DiskTree::mount(const QString &point, int major, int minor, const QString &type, const QString &source,
                     bool readOnly)
{
    QByteArray escaped = point.toUtf8();
    // Fields are separated by spaces, so one inside the mount point is written in octal: "/my
    // disk" becomes "/my\040disk".
    escaped.replace(' ', "\\040");
    // A first mount of "/" from 259:2 gives "21 1 259:2 / / rw,relatime shared:1 - ext4
    // /dev/nvme0n1p2 rw". The point is appended after the arg calls, so a "%1" in it is not taken
    // for a placeholder.
    m_mountinfo += QStringLiteral("%1 1 %2:%3 / ").arg(m_mountId++).arg(major).arg(minor).toUtf8() + escaped
                   + (readOnly ? " ro,relatime" : " rw,relatime") + " shared:1 - " + type.toUtf8() + ' '
                   + source.toUtf8() + (readOnly ? " ro\n" : " rw\n");
    // write truncates, so the text of all mounts so far is kept in the member and written out
    // again.
    write(QStringLiteral("proc/self/mountinfo"), m_mountinfo);
}

QByteArray DiskTree::healthLog(const Log &f)
{
    QByteArray log(512, '\0');
    // Stores the lowest byte first: 310 kelvin is 0x136, so offset 1 gets 0x36 and offset 2 gets
    // 0x01.
    const auto put = [&log](int offset, quint64 value, int width) {
        for (int i = 0; i < width; ++i)
            log[offset + i] = char((value >> (8 * i)) & 0xff);
    };
    put(0, quint64(f.warning), 1);
    put(1, quint64(f.kelvin), 2);
    put(3, quint64(f.spare), 1);
    put(4, quint64(f.threshold), 1);
    put(5, quint64(f.used), 1);
    put(32, f.unitsRead, 8);
    put(48, f.unitsWritten, 8);
    put(112, f.powerCycles, 8);
    put(128, f.powerOnHours, 8);
    put(144, f.unsafeShutdowns, 8);
    put(160, f.mediaErrors, 8);
    // The high halves of the 16-byte counters are not read.
    put(40, 0xffffffffffffffffULL, 8);
    return log;
}

FixtureDisks::FixtureDisks(const QString &root, bool installShared)
    : platform::DiskDevices(root)
    , m_installed(installShared)
{
    // The tables are still empty at this point; tests fill them on the finished object, and later
    // queries see the change.
    if (installShared)
        install(this);
}

// Only an instance that installed itself clears the shared devices, so a private one can come and
// go without disturbing them.
FixtureDisks::~FixtureDisks()
{
    if (m_installed)
        install(nullptr);
}

std::optional<QByteArray> FixtureDisks::healthLog(const platform::BlockDisk &disk) const
{
    // A disk without an entry gives nullopt, which differs from an entry holding an empty log.
    if (!logs.contains(disk.name))
        return std::nullopt;
    return logs.value(disk.name);
}

std::optional<QString> FixtureDisks::smartStatus(const platform::BlockDisk &disk) const
{
    if (!statuses.contains(disk.name))
        return std::nullopt;
    return statuses.value(disk.name);
}
