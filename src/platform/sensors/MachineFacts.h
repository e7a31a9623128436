#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// The running system: its name, version as major.minor.patch and build.
// Here the distribution from os-release ("Debian GNU/Linux", "12.0.0"), with
// Debian's point release where it keeps one ("12.11.0"), and the kernel
// release as the build; never "macOS".
struct SystemRelease
{
    QString name;
    QString version;
    QString build;
    bool isMacOS = false;
    bool operator==(const SystemRelease &) const = default;
};

// Physical processor cores by kind. Without a hybrid processor every core
// counts as a performance core.
struct CoreCounts
{
    int performance = 0;
    int efficiency = 0;
    bool operator==(const CoreCounts &) const = default;
};

// The internal battery's facts: the full charge as a share of the design
// capacity in percent (absent when the design figure is below 1), charge
// cycles (0 when not reported) and the cycles the battery is rated for,
// capacities in mAh (below 1 when unknown), charge in percent, temperature
// in °C, voltage in volts, power in watts (negative while discharging).
struct BatteryFacts
{
    std::optional<int> maxCapacityPercent;
    int cycles = 0;
    // The kernel does not tell the rated cycles: the common rating of a
    // laptop battery stands in.
    int designCycles = kDesignCycles;
    int designCapacity = 0;
    int fullCapacity = 0;
    bool currentChargeKnown = false;
    int currentCharge = 0;
    std::optional<double> temperature;
    std::optional<double> voltage;
    std::optional<double> watts;
    bool charging = false;
    bool fullyCharged = false;
    bool externalConnected = false;
    std::optional<int> adapterWatts;
    std::optional<QDateTime> firstUse;

    static constexpr int kDesignCycles = 1000;
};

// One IPv4 address of a network interface.
struct InterfaceAddress
{
    QString interface;
    QString address;
    bool upAndRunning = false;
};

// The machine's facts for the About page, from the kernel's files under one
// root ("/" on the host; a fixture tree in tests):
// - model: DMI (sys/class/dmi/id) or the device tree (proc/device-tree/model);
// - chip: proc/cpuinfo ("model name", else "Hardware" or "Model");
// - cores: the hybrid processor lists sys/devices/cpu_core/cpus and
//   sys/devices/cpu_atom/cpus, counted by physical core;
// - boot time: "btime" of proc/stat;
// - serial: DMI's product_serial, readable only by the administrator, so a
//   user gets "";
// - disk model: the disk under the device holding "/", through partitions
//   and device-mapper layers (LUKS, LVM);
// - file system of "/": the mount table;
// - system release: etc/os-release (with etc/debian_version) and the kernel
//   release;
// - the local network's interfaces: those with a device of their own, so
//   loopback, bridges and virtual links are left out. Interface names here
//   are not the Mac's "en0": wlp2s0, eth0, enp3s0 all count.
// Every reader gives "" (or absent) when its file is missing.
class MachineFacts
{
public:
    explicit MachineFacts(QString root = QStringLiteral("/"));

    QString modelID() const;
    QString productName() const;
    QString chip() const;
    CoreCounts cores() const;
    std::optional<QDateTime> bootTime() const;
    QString serial() const;
    // The disk of the block device `major:minor`; the host's "/" by default.
    QString diskModel() const;
    QString diskModel(unsigned major, unsigned minor) const;
    QString fileSystem() const;
    SystemRelease systemRelease() const;
    QStringList lanInterfaces() const;
    // The first address, in the given order, of a local network interface
    // that is up and running; absent when none.
    std::optional<QString> localIPv4(const QList<InterfaceAddress> &addresses) const;
    std::optional<QString> localIPv4() const;
    // The internal battery (sys/class/power_supply, system scope); absent
    // without one. No adapter wattage or first-use date exists there.
    std::optional<BatteryFacts> battery() const;
    // The same under a folder laid out as the kernel's power supplies.
    static std::optional<BatteryFacts> batteryAt(const QString &supplies);
    // Seconds since boot; 0 when unknown.
    qint64 uptimeSeconds() const;

    // The host's IPv4 addresses in the system's order.
    static QList<InterfaceAddress> hostAddresses();

private:
    QString path(const char *relative) const;

    QString m_root;
};

} // namespace platform
