/*
 * Reads the battery state from the UPower daemon with blocking D-Bus calls. read checks that the
 * daemon is on the bus, lists its devices and fills a Reading from the first battery that powers
 * the machine. Each value is a separate property call, so the fields may stem from slightly
 * different moments.
 */
#include "platform/power/UPowerBattery.h"

#include <QAtomicInt>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.UPower");
const QString kPath = QStringLiteral("/org/freedesktop/UPower");
const QString kDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");

// UPower's device types and states.
constexpr uint kTypeBattery = 2;
constexpr uint kStateCharging = 1;
constexpr uint kStateDischarging = 2;

// Returns an invalid QVariant on an error or after 2 s. It converts to 0 or false, so a device
// whose Type cannot be read is skipped.
QVariant property(const QDBusConnection &bus, const QString &path, const QString &interface, const QString &name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << interface << name;
    const QDBusReply<QDBusVariant> reply = bus.call(call, QDBus::Block, 2000);
    return reply.isValid() ? reply.value().variant() : QVariant();
}

} // namespace

UPowerBattery::UPowerBattery(QString address)
    : m_address(std::move(address))
{
    // The counter gives each object its own connection name; relaxed order is enough because only
    // uniqueness matters.
    static QAtomicInt counter;
    m_connection = QStringLiteral("vesk-upower-%1").arg(counter.fetchAndAddRelaxed(1));
}

UPowerBattery::~UPowerBattery()
{
    if (!m_address.isEmpty())
        QDBusConnection::disconnectFromBus(m_connection);
}

std::optional<UPowerBattery::Reading> UPowerBattery::read() const
{
    const QDBusConnection bus =
        m_address.isEmpty() ? QDBusConnection::systemBus() : QDBusConnection::connectToBus(m_address, m_connection);
    // No reading means UPower is absent, which lets the caller turn to another source.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kService).value())
        return std::nullopt;
    const QDBusMessage list =
        bus.call(QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("EnumerateDevices")),
                 QDBus::Block, 2000);
    if (list.type() != QDBusMessage::ReplyMessage || list.arguments().isEmpty())
        return std::nullopt;
    QList<QDBusObjectPath> devices;
    list.arguments().first().value<QDBusArgument>() >> devices;

    Reading reading;
    const QVariant onBattery = property(bus, kPath, kService, QStringLiteral("OnBattery"));
    if (onBattery.isValid())
        reading.onBattery = onBattery.toBool();
    for (const QDBusObjectPath &device : std::as_const(devices)) {
        const QString path = device.path();
        // PowerSupply leaves out batteries of peripherals, such as a wireless mouse, which do not
        // power the machine.
        if (property(bus, path, kDeviceInterface, QStringLiteral("Type")).toUInt() != kTypeBattery
            || !property(bus, path, kDeviceInterface, QStringLiteral("PowerSupply")).toBool())
            continue;
        if (!property(bus, path, kDeviceInterface, QStringLiteral("IsPresent")).toBool())
            continue;
        const double percent = property(bus, path, kDeviceInterface, QStringLiteral("Percentage")).toDouble();
        const uint state = property(bus, path, kDeviceInterface, QStringLiteral("State")).toUInt();
        // 99.6 becomes 100. The long literals match what lround returns, as std::clamp needs one
        // common type.
        reading.battery.level = int(std::clamp(std::lround(percent), 0L, 100L));
        reading.battery.charging = state == kStateCharging;
        // Without OnBattery, each state other than discharging counts as external power, a full
        // battery included.
        reading.battery.onAC = onBattery.isValid() ? !onBattery.toBool() : state != kStateDischarging;
        const qint64 empty = property(bus, path, kDeviceInterface, QStringLiteral("TimeToEmpty")).toLongLong();
        // UPower gives 0 when the time is unknown, so secondsLeft is then left unset.
        if (!reading.battery.onAC && empty > 0)
            reading.secondsLeft = empty;
        return reading;
    }
    // No battery: the machine runs on external power.
    return reading;
}

} // namespace platform
