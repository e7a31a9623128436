#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QDBusMessage;

namespace platform {

// One connected Bluetooth device as BlueZ tells it.
struct BluetoothDevice
{
    QString name;               // its alias
    QString minorType;          // what kind of device: "input-mouse", "audio-headset", "gamepad", ...
    std::optional<int> battery; // percent, when the device reports one
    friend bool operator==(const BluetoothDevice &, const BluetoothDevice &) = default;
};

// Reads the connected Bluetooth devices. A reading either gives the list
// (possibly empty) or fails: no answer in time, no Bluetooth service, an error.
class BluetoothDevices : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(std::optional<QList<BluetoothDevice>>)>;
    using QObject::QObject;

    // Starts a reading; `done` runs once on this object's thread.
    virtual void read(Done done) = 0;
};

// BlueZ on the system bus (in the test program, the bus VESK_TEST_SYSTEM_BUS
// names): one GetManagedObjects call, the Device1 objects with Connected
// true, their Alias, Icon and Battery1 Percentage.
class BlueZDevices : public BluetoothDevices
{
    Q_OBJECT
public:
    static constexpr int defaultTimeoutMs = 10000;

    explicit BlueZDevices(int timeoutMs = defaultTimeoutMs, QObject *parent = nullptr);
    void read(Done done) override;

    // The devices of a GetManagedObjects answer, in the answer's order.
    static QList<BluetoothDevice> connectedDevices(const QDBusMessage &reply);
    // BlueZ's icon name read as the device's kind ("input-gaming" is a gamepad).
    static QString minorType(const QString &icon);

private:
    int m_timeoutMs;
};

} // namespace platform
