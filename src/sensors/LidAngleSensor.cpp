/*
 * Settles on one lid-angle device and one report format by making real reads in the constructor,
 * and then turns that device's feature reports into degrees on request. Later reads reuse the
 * chosen pair and overwrite the trace of the previous reply.
 */
#include "sensors/LidAngleSensor.h"

#include "platform/sensors/LidSensorBackend.h"

LidAngleSensor::LidAngleSensor(std::unique_ptr<platform::LidSensorBackend> backend)
{
    // A backend that fails to open is dropped here, so the destructor closes only one that did
    // open.
    if (!backend || !backend->open())
        return;
    m_manager = std::move(backend);
    const QList<platform::LidSensorCandidate> devices = m_manager->matching();
    for (const platform::LidSensorCandidate &candidate : devices) {
        if (!candidate.builtIn || !candidate.device)
            continue;
        m_device = candidate.device;
        // The format has to be set before read(), which takes both the report id and the decoding
        // from it. The first format that yields a valid angle ends the search.
        for (Resolution resolution : {Resolution::hundredthsOfADegree, Resolution::wholeDegrees}) {
            m_resolution = resolution;
            if (read())
                return;
        }
    }
    // No candidate gave an angle, so the last pair tried is cleared; left in place, it would make
    // isUsable() true.
    m_device.reset();
    m_resolution.reset();
}

LidAngleSensor::~LidAngleSensor()
{
    if (m_manager)
        m_manager->close();
}

std::optional<double> LidAngleSensor::read()
{
    if (!m_resolution)
        return std::nullopt;
    m_lastRead = ReadTrace{};
    const int id = reportId(*m_resolution);
    if (!m_device) {
        m_lastRead.status = platform::LidSensorBackend::noDeviceStatus();
        return std::nullopt;
    }
    int length = 0;
    const int status = m_device->featureReport(std::uint8_t(id), m_buffer.data(), int(m_buffer.size()), length);
    m_lastRead.status = status;
    m_lastRead.length = length;
    if (status != 0 || length < 1)
        return std::nullopt;
    // The reported length may exceed the 32-byte buffer, so the copy is capped at what the buffer
    // holds.
    const int copied = std::min<int>(length, int(m_buffer.size()));
    m_lastRead.bytes = QByteArray(reinterpret_cast<const char *>(m_buffer.data()), copied);
    const QByteArray &b = m_lastRead.bytes;
    if (b.isEmpty() || std::uint8_t(b[0]) != id)
        return std::nullopt;
    const auto byte = [&b](int i) { return std::uint32_t(std::uint8_t(b[i])); };
    double angle = 0;
    if (*m_resolution == Resolution::hundredthsOfADegree) {
        if (b.size() < 5)
            return std::nullopt;
        // Lowest byte first: bytes 0x28 0x23 0x00 0x00 make 0x2328 = 9000, which is 90.0 degrees.
        angle = double(byte(1) | byte(2) << 8 | byte(3) << 16 | byte(4) << 24) / 100.0;
    } else {
        if (b.size() < 3)
            return std::nullopt;
        angle = double(byte(1) | byte(2) << 8);
    }
    if (angle <= 360)
        return angle;
    m_lastRead.rejectedDegrees = angle;
    return std::nullopt;
}
