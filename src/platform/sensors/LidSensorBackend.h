#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <memory>

namespace platform {

// One device that answers the lid angle as feature reports: the HID report
// id in the first byte, the payload after it.
class LidSensorDevice
{
public:
    virtual ~LidSensorDevice() = default;
    // Asks for feature report `id` into `buffer` (`capacity` bytes, byte 0
    // set to the id first). Returns 0 and the byte count in `length` on
    // success, else a negative errno.
    virtual int featureReport(std::uint8_t id, std::uint8_t *buffer, int capacity, int &length) = 0;
};

// A device that matched the lid sensor's vendor, usage page and usage, and
// whether it belongs to the machine itself.
struct LidSensorCandidate
{
    bool builtIn = false;
    std::shared_ptr<LidSensorDevice> device;
};

// Finds the lid-angle devices: hidraw through hidapi (vendor 1452, usage
// page 0x20, usage 0x8A; built in unless on a removable USB port), then the
// kernel's IIO hinge angle as a second source, which answers report 7 in
// hundredths of a degree. Reading hidraw needs root or a udev rule that
// grants the device; without access there is simply no candidate.
class LidSensorBackend
{
public:
    virtual ~LidSensorBackend() = default;
    // Opens the device manager; false when it cannot be opened.
    virtual bool open() = 0;
    // The matching devices, in the host's order.
    virtual QList<LidSensorCandidate> matching() = 0;
    // Closes the device manager (the devices handed out stay usable).
    virtual void close() = 0;

    // The errno a read reports when there is no device.
    static int noDeviceStatus();

    // A fresh backend of the host's kind, or the factory's product while a
    // test installed one (nullptr restores).
    static std::unique_ptr<LidSensorBackend> create();
    using Factory = std::unique_ptr<LidSensorBackend> (*)();
    static void installFactory(Factory factory);
};

} // namespace platform
