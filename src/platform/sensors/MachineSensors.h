#pragma once

#include <QtGlobal>
#include <optional>

namespace platform {

// The processor's time counters since boot, in ticks: user (without nice),
// system, idle and nice.
struct CpuTicks
{
    quint64 user = 0;
    quint64 system = 0;
    quint64 idle = 0;
    quint64 nice = 0;
    bool operator==(const CpuTicks &) const = default;
};

// Bytes received and sent since boot over the counted interfaces.
struct NetworkTotals
{
    quint64 rx = 0;
    quint64 tx = 0;
    bool operator==(const NetworkTotals &) const = default;
};

// Graphics processor utilisation, fractions 0 to 1.
struct GpuStats
{
    double device = 0;
    double renderer = 0;
    double tiler = 0;
    bool operator==(const GpuStats &) const = default;
};

// The internal battery as the power supply reports it. Without a battery (or
// when nothing can be read): no level, not charging, on external power.
struct BatteryReading
{
    std::optional<int> level;
    bool charging = false;
    bool onAC = true;
    bool operator==(const BatteryReading &) const = default;
};

// The machine's live figures: processor ticks, network byte counters,
// graphics utilisation, chip temperature and the battery. Each read may block
// briefly on the kernel's files, so callers use a worker thread; an
// implementation is safe to call from several threads at once.
class MachineSensors
{
public:
    virtual ~MachineSensors() = default;

    // Absent when the counters cannot be read or make no sense.
    virtual std::optional<CpuTicks> cpuTicks() const = 0;
    // Absent when the interfaces cannot be listed.
    virtual std::optional<NetworkTotals> networkTotals() const = 0;
    // Absent when no graphics device reports its utilisation.
    virtual std::optional<GpuStats> gpuStats() const = 0;
    // Degrees Celsius, unrounded; absent without a usable sensor.
    virtual std::optional<double> temperature() const = 0;
    virtual BatteryReading battery() const = 0;
    // The system's estimate of battery time left, in seconds; absent when
    // unknown or on external power.
    virtual std::optional<qint64> batterySecondsLeft() const = 0;
    // The internal battery's charge cycle count; absent without a battery or
    // when it does not say.
    virtual std::optional<int> batteryCycleCount() const = 0;

    // The host's sensors; tests install their own (nullptr restores).
    static const MachineSensors &shared();
    static void install(const MachineSensors *sensors);
};

} // namespace platform
