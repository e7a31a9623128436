/*
 * Gathers lid-angle devices from two places, HID devices reached through the hidapi module and the
 * kernel's IIO hinge sensors, and lets both answer the same feature-report call. A caller runs
 * open(), then matching(), then close(). When open() fails, matching() returns nothing, the IIO
 * hinges included. Each candidate shares ownership of its device, and a HID handle is closed when
 * its last owner lets go.
 */
#include "platform/sensors/LidSensorBackend.h"

#include "platform/loader/LoadableModule.h"
#include "platform/sensors/HidLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr unsigned short kVendor = 0x05AC;
constexpr unsigned short kUsagePage = 0x20;
constexpr unsigned short kUsage = 0x8A;

LidSensorBackend::Factory g_factory = nullptr;

} // namespace

const HidLibrary *hidLibrary()
{
    return moduleTable<HidLibrary>("vesk_hidapi", "vesk_hidapi_library");
}

namespace {

class HidLidDevice final : public LidSensorDevice
{
public:
    // Takes over the handle: the destructor closes it, so the caller must not.
    explicit HidLidDevice(hid_device *device)
        : m_device(device)
    {
    }
    // Made only once the library was found.
    ~HidLidDevice() override { hidLibrary()->close(m_device); }

    int featureReport(std::uint8_t id, std::uint8_t *buffer, int capacity, int &length) override
    {
        // hidapi reads the wanted report's id from the first byte, so it has to be in place before
        // the call.
        buffer[0] = id;
        const int read = hidLibrary()->getFeatureReport(m_device, buffer, size_t(capacity));
        if (read < 0) {
            length = 0;
            return -EIO;
        }
        // The count includes the id byte, as it does for the hinge device below.
        length = read;
        return 0;
    }

private:
    hid_device *m_device;
};

// The kernel's hinge sensor: in_angl*_raw times its scale, in degrees.
class IioHingeDevice final : public LidSensorDevice
{
public:
    IioHingeDevice(QString raw, double scale)
        : m_raw(std::move(raw))
        , m_scale(scale)
    {
    }

    int featureReport(std::uint8_t id, std::uint8_t *buffer, int capacity, int &length) override
    {
        length = 0;
        // The hinge answers one report only: the id and a 32-bit value, five bytes in all.
        if (id != 7 || capacity < 5)
            return -EINVAL;
        QFile file(m_raw);
        if (!file.open(QIODevice::ReadOnly))
            return -EIO;
        bool ok = false;
        const double raw = QString::fromLatin1(file.readAll()).trimmed().toDouble(&ok);
        // A negative reading is refused because the conversion to unsigned below could not
        // represent it.
        if (!ok || raw < 0)
            return -EIO;
        // A raw 1200 with a scale of 0.1 becomes 12000.
        const auto hundredths = std::uint32_t(std::lround(raw * m_scale * 100));
        buffer[0] = 7;
        // Lowest byte first: 12000 is 0x2EE0 and is stored as E0 2E 00 00.
        for (int i = 0; i < 4; ++i)
            buffer[1 + i] = std::uint8_t(hundredths >> (8 * i));
        length = 5;
        return 0;
    }

private:
    QString m_raw;
    double m_scale;
};

// Whether the USB device above a hidraw node sits on a port the machine
// reports as fixed (not removable).
bool onFixedUsbPort(const char *path)
{
    const QString node = QFileInfo(QString::fromLocal8Bit(path)).fileName();
    QDir dir(QStringLiteral("/sys/class/hidraw/%1/device").arg(node));
    for (int up = 0; up < 6 && dir.cdUp(); ++up) {
        QFile removable(dir.filePath(QStringLiteral("removable")));
        if (removable.open(QIODevice::ReadOnly))
            return removable.readAll().trimmed() == "fixed";
    }
    return false;
}

class HostLidSensorBackend final : public LidSensorBackend
{
public:
    bool open() override
    {
        m_hid = hidLibrary();
        // init() is reached only when the module loaded. While m_open is false, matching() finds
        // nothing and close() leaves out exit().
        m_open = m_hid && m_hid->init() == 0;
        return m_open;
    }

    QList<LidSensorCandidate> matching() override
    {
        QList<LidSensorCandidate> found;
        if (!m_open)
            return found;
        // Product id 0 matches every product of the vendor; usage page and usage narrow the list
        // below.
        hid_device_info *all = m_hid->enumerate(kVendor, 0);
        for (hid_device_info *info = all; info; info = info->next) {
            if (info->usage_page != kUsagePage || info->usage != kUsage)
                continue;
            // Opening doubles as the access check: a node that cannot be opened is left out
            // instead of becoming a candidate that fails later.
            hid_device *device = m_hid->openPath(info->path);
            if (!device)
                continue;
            // Buses other than USB and Bluetooth count as built in, Bluetooth never does, and USB
            // depends on the port.
            const bool builtIn = info->bus_type != HID_API_BUS_USB && info->bus_type != HID_API_BUS_BLUETOOTH
                                     ? true
                                     : info->bus_type == HID_API_BUS_USB && onFixedUsbPort(info->path);
            found.append({builtIn, std::make_shared<HidLidDevice>(device)});
        }
        // The entries own the path strings used in the loop, so the list is freed only after the
        // last of them.
        m_hid->freeEnumeration(all);
        appendHinges(found);
        return found;
    }

    void close() override
    {
        if (m_open)
            m_hid->exit();
        m_open = false;
    }

private:
    static void appendHinges(QList<LidSensorCandidate> &found)
    {
        const QDir iio(QStringLiteral("/sys/bus/iio/devices"));
        for (const QString &name : iio.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir device(iio.filePath(name));
            const QStringList raws = device.entryList({QStringLiteral("in_angl*_raw")}, QDir::Files);
            if (raws.isEmpty())
                continue;
            // Stays 1 when the scale file is missing, is not a number or is not positive.
            double scale = 1;
            QFile scaleFile(device.filePath(QStringLiteral("in_angl_scale")));
            if (scaleFile.open(QIODevice::ReadOnly)) {
                bool ok = false;
                const double value = QString::fromLatin1(scaleFile.readAll()).trimmed().toDouble(&ok);
                if (ok && value > 0)
                    scale = value;
            }
            // With several angle channels in one folder, only the first by name is used.
            found.append({true, std::make_shared<IioHingeDevice>(device.filePath(raws.first()), scale)});
        }
    }

    const HidLibrary *m_hid = nullptr;
    bool m_open = false;
};

} // namespace

int LidSensorBackend::noDeviceStatus()
{
    return -ENODEV;
}

std::unique_ptr<LidSensorBackend> LidSensorBackend::create()
{
    if (g_factory)
        return g_factory();
    return std::make_unique<HostLidSensorBackend>();
}

void LidSensorBackend::installFactory(Factory factory)
{
    g_factory = factory;
}

} // namespace platform
