#pragma once

#include "platform/devices/BluetoothDevices.h"

// Bluetooth readings the test answers by hand: every read waits until the
// test calls `answer` (a list) or `fail` (no answer in time, no service).
class ScriptedBluetooth : public platform::BluetoothDevices
{
    Q_OBJECT
public:
    using BluetoothDevices::BluetoothDevices;

    void read(Done done) override
    {
        ++reads;
        m_waiting.append(std::move(done));
    }
    int waiting() const { return int(m_waiting.size()); }
    void answer(const QList<platform::BluetoothDevice> &devices) { finish(devices); }
    void fail() { finish(std::nullopt); }

    int reads = 0;

private:
    void finish(const std::optional<QList<platform::BluetoothDevice>> &result)
    {
        const QList<Done> waiting = std::exchange(m_waiting, {});
        for (const Done &done : waiting)
            done(result);
    }
    QList<Done> m_waiting;
};
