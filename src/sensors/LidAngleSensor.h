#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform {
class LidSensorBackend;
class LidSensorDevice;
} // namespace platform

// The lid's opening angle from the machine's own lid-angle device. Made once
// (discovery happens in the constructor), then read on demand from the
// controller's poll tick. Holds no timer or thread. Main thread only.
class LidAngleSensor
{
public:
    // The report format a device speaks, tried in this order.
    enum class Resolution {
        hundredthsOfADegree, // report 7, ≥ 5 bytes, u32 LE hundredths in bytes 1–4
        wholeDegrees,        // report 1, ≥ 3 bytes, u16 LE degrees in bytes 1–2
    };

    // What the last read saw; nothing acts on it.
    struct ReadTrace
    {
        std::int32_t status = 0;
        int length = 0;
        QByteArray bytes;
        std::optional<double> rejectedDegrees;
    };

    // Discovers the device through `backend`, which the sensor keeps open for
    // its lifetime.
    explicit LidAngleSensor(std::unique_ptr<platform::LidSensorBackend> backend);
    ~LidAngleSensor();
    LidAngleSensor(const LidAngleSensor &) = delete;
    LidAngleSensor &operator=(const LidAngleSensor &) = delete;

    // One report request; the angle in degrees, or nothing.
    std::optional<double> read();
    bool isUsable() const { return m_device && m_resolution; }

    const ReadTrace &lastRead() const { return m_lastRead; }
    std::optional<Resolution> resolution() const { return m_resolution; }
    bool hasManager() const { return m_manager != nullptr; }

    static int reportId(Resolution resolution) { return resolution == Resolution::hundredthsOfADegree ? 7 : 1; }

private:
    ReadTrace m_lastRead;
    std::optional<Resolution> m_resolution;
    std::unique_ptr<platform::LidSensorBackend> m_manager;
    std::shared_ptr<platform::LidSensorDevice> m_device;
    std::array<std::uint8_t, 32> m_buffer{};
};
