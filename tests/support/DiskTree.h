#pragma once

#include "platform/volumes/DiskDevices.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A host's disks in a temporary folder, as the kernel shows them: sys/block,
// sys/dev/block and sys/class/block pointing into sys/devices, and the mount
// table in proc/self/mountinfo.
//
//     DiskTree tree;
//     tree.addNvme("nvme0n1", 259, 0, 512'000'000'000);
//     tree.addPartition("nvme0n1", "nvme0n1p2", 259, 2);
//     tree.mount("/", 259, 2, "ext4", "/dev/nvme0n1p2");
class DiskTree
{
public:
    DiskTree();
    QString root() const { return m_dir.path(); }

    // Whole disks on their buses. `model` may be empty (no model file).
    void addNvme(const QString &name, int major, int minor, qint64 size,
                 const QString &model = QStringLiteral("Samsung SSD 980 PRO 1TB"));
    void addSata(const QString &name, int major, int minor, qint64 size, bool rotational = false,
                 const QString &model = QStringLiteral("Samsung SSD 870 EVO"));
    void addUsb(const QString &name, int major, int minor, qint64 size, bool removable = true,
                const QString &model = QStringLiteral("Cruzer Blade"));
    void addMmc(const QString &name, int major, int minor, qint64 size, const QString &type);
    // A disk at `place` under sys/devices (its folder is place/name).
    void addDisk(const QString &place, const QString &name, int major, int minor, qint64 size, bool removable,
                 bool rotational, const QString &model);
    void addPartition(const QString &disk, const QString &name, int major, int minor);
    // A kernel virtual block device (loop, dm, md, zram) over `slaves`;
    // `mapperName` is a device-mapper name.
    void addVirtual(const QString &name, int major, int minor, const QStringList &slaves = {},
                    const QString &mapperName = QString(), qint64 size = 1'000'000'000);
    // One line of the mount table.
    void mount(const QString &point, int major, int minor, const QString &type, const QString &source,
               bool readOnly = false);

    // A 512-byte health log page with these fields.
    struct Log
    {
        int warning = 0;
        int kelvin = 310;
        int spare = 100;
        int threshold = 10;
        int used = 3;
        quint64 unitsRead = 0;
        quint64 unitsWritten = 0;
        quint64 powerCycles = 0;
        quint64 powerOnHours = 0;
        quint64 unsafeShutdowns = 0;
        quint64 mediaErrors = 0;
    };
    static QByteArray healthLog(const Log &fields);

private:
    void write(const QString &relative, const QByteArray &text);
    void link(const QString &relative, const QString &target);

    QTemporaryDir m_dir;
    QHash<QString, QString> m_folders; // device name -> its folder under the root
    QByteArray m_mountinfo;
    int m_mountId = 21;
};

// The devices of a DiskTree, with the health logs, SMART verdicts and media
// roots a test scripts. Installed as the shared devices while it lives when
// asked to.
class FixtureDisks : public platform::DiskDevices
{
public:
    explicit FixtureDisks(const QString &root, bool installShared = false);
    ~FixtureDisks() override;

    QStringList volumeRoots() const override { return roots; }
    std::optional<QByteArray> healthLog(const platform::BlockDisk &disk) const override;
    std::optional<QString> smartStatus(const platform::BlockDisk &disk) const override;

    QHash<QString, QByteArray> logs;  // disk name -> its log
    QHash<QString, QString> statuses; // disk name -> its SMART verdict
    QStringList roots;

private:
    bool m_installed = false;
};
