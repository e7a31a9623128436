#pragma once

#include "platform/power/UPowerBattery.h"
#include "platform/sensors/MachineSensors.h"

#include <QMutex>
#include <QString>
#include <memory>

namespace platform {

// The machine's figures from the kernel's files:
// - processor: the first line of <proc>/stat. Its user and nice columns are
//   kept apart; system time counts system, irq and softirq; idle time counts
//   idle and iowait (time spent waiting for a disk is time the processor was
//   free). Steal and guest time are left out.
// - network: every interface under <sys>/class/net except loopbacks (names
//   starting with "lo"), statistics/rx_bytes and tx_bytes.
// - graphics: <sys>/class/drm/cardN/device/gpu_busy_percent, the renderer's
//   busy share; no tiler figure exists, so that part is 0. Most drivers do not
//   offer the file at all, and then there is no figure.
// - temperature: <sys>/class/hwmon. Die sensors (labels "Tctl", "Tdie",
//   "Package id …") win; then core sensors (labels "Core …", or unlabelled
//   sensors of a chip named for the processor); any other sensor only counts
//   for the hottest reading when neither exists.
// - battery and external power: the UPower daemon when it is on the bus (the
//   system's readers, with the default roots), else <sys>/class/power_supply;
//   the first battery of the system scope (a wireless mouse's battery has the
//   device scope).
// Both roots can point at fixture trees. The processor file stays open and is
// read with pread, so a pass costs one system call there.
class LinuxMachineSensors : public MachineSensors
{
public:
    explicit LinuxMachineSensors(QString procRoot = QStringLiteral("/proc"), QString sysRoot = QStringLiteral("/sys"));
    // Reads the battery from UPower on the bus at `upowerAddress` first.
    LinuxMachineSensors(QString procRoot, QString sysRoot, const QString &upowerAddress);
    ~LinuxMachineSensors() override;

    std::optional<CpuTicks> cpuTicks() const override;
    std::optional<NetworkTotals> networkTotals() const override;
    std::optional<GpuStats> gpuStats() const override;
    std::optional<double> temperature() const override;
    BatteryReading battery() const override;
    std::optional<qint64> batterySecondsLeft() const override;
    std::optional<int> batteryCycleCount() const override;

    // The processor line of a stat file's text; absent when it is garbled.
    static std::optional<CpuTicks> parseCpuLine(const char *text, size_t size);

private:
    QString batteryFolder() const;
    BatteryReading sysfsBattery() const;
    std::optional<qint64> sysfsSecondsLeft() const;

    QString m_proc;
    QString m_sys;
    mutable QMutex m_statLock;
    mutable int m_statFd = -1;
    std::unique_ptr<UPowerBattery> m_upower;
};

} // namespace platform
