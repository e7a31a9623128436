/*
 * Asks BlueZ for its whole object tree in one asynchronous D-Bus call and picks the connected
 * devices out of the answer. The constructor registers the nested map types, read() sends the
 * call, and connectedDevices() unpacks the reply once the watcher reports it. A failed call
 * reaches the caller as nullopt, while a good answer without a connected device gives an empty
 * list.
 */
#include "platform/devices/BluetoothDevices.h"

#include "platform/processes/ProcessInfo.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QMap>
#include <QPointer>

namespace platform {

namespace {

using Properties = QMap<QString, QVariant>;
using Interfaces = QMap<QString, Properties>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

const QString kBlueZ = QStringLiteral("org.bluez");
const QString kDevice = QStringLiteral("org.bluez.Device1");
const QString kBattery = QStringLiteral("org.bluez.Battery1");

void registerTypes()
{
    static const bool once = [] {
        qDBusRegisterMetaType<Properties>();
        qDBusRegisterMetaType<Interfaces>();
        qDBusRegisterMetaType<ManagedObjects>();
        return true;
    }();
    Q_UNUSED(once);
}

} // namespace

BlueZDevices::BlueZDevices(int timeoutMs, QObject *parent)
    : BluetoothDevices(parent)
    , m_timeoutMs(timeoutMs)
{
    registerTypes();
}

namespace {

QDBusConnection bus()
{
    const QString address = testValueOverride("VESK_TEST_SYSTEM_BUS");
    if (address.isEmpty())
        return QDBusConnection::systemBus();
    // QtDBus hands back an existing connection when the name is already known, so the address is
    // part of the name: with one fixed name, a second address would get the first bus.
    return QDBusConnection::connectToBus(address, QStringLiteral("vesk-test-system-bus ") + address);
}

} // namespace

QString BlueZDevices::minorType(const QString &icon)
{
    if (icon == QLatin1String("input-gaming"))
        return QStringLiteral("gamepad");
    return icon;
}

QList<BluetoothDevice> BlueZDevices::connectedDevices(const QDBusMessage &reply)
{
    QList<BluetoothDevice> devices;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return devices;
    const QVariant first = reply.arguments().constFirst();
    // QtDBus leaves a nested container as a QDBusArgument still to be decoded; any other first
    // argument is not the object map and gives an empty list.
    if (!first.canConvert<QDBusArgument>())
        return devices;
    ManagedObjects objects;
    first.value<QDBusArgument>() >> objects;
    for (const Interfaces &interfaces : std::as_const(objects)) {
        const auto device = interfaces.constFind(kDevice);
        // The tree also holds objects that are no device, such as adapters, and devices that are
        // known but not connected. A missing "Connected" reads as false.
        if (device == interfaces.cend() || !device->value(QStringLiteral("Connected")).toBool())
            continue;
        BluetoothDevice entry;
        entry.name = device->value(QStringLiteral("Alias")).toString();
        if (entry.name.isEmpty())
            entry.name = device->value(QStringLiteral("Name")).toString();
        entry.minorType = minorType(device->value(QStringLiteral("Icon")).toString());
        const auto battery = interfaces.constFind(kBattery);
        if (battery != interfaces.cend()) {
            // toInt() returns 0 on failure, so `ok` keeps an unreadable value from showing as an
            // empty battery; a real 0 is kept.
            bool ok = false;
            const int percent = battery->value(QStringLiteral("Percentage")).toInt(&ok);
            if (ok && battery->contains(QStringLiteral("Percentage")))
                entry.battery = percent;
        }
        devices.append(entry);
    }
    return devices;
}

void BlueZDevices::read(Done done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kBlueZ, QStringLiteral("/"),
                                                       QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                                       QStringLiteral("GetManagedObjects"));
    QDBusConnection connection = bus();
    if (!connection.isConnected()) {
        // Queued so that `done` runs after read() has returned, as it does when an answer comes
        // from the bus.
        QMetaObject::invokeMethod(
            this, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    // This object owns the watcher and is the connection's context, so deleting it during a call
    // drops the answer. Passing m_timeoutMs makes the call end as an error, and so as nullopt.
    auto *watcher = new QDBusPendingCallWatcher(connection.asyncCall(call, m_timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, done = std::move(done)] {
        // The watcher is still emitting its signal here, so it may only be deleted later.
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        if (watcher->isError() || reply.type() != QDBusMessage::ReplyMessage) {
            done(std::nullopt);
            return;
        }
        done(connectedDevices(reply));
    });
}

} // namespace platform

#include "moc_BluetoothDevices.cpp"
