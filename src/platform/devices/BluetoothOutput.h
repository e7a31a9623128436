#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Whether a Bluetooth audio output is present at all: a sink of the sound
// server whose "device.bus" property is "bluetooth". Answers come back on
// the main thread; main thread only.
class BluetoothOutput
{
public:
    virtual ~BluetoothOutput() = default;
    // `done` hears whether one is present; a failed query counts as none.
    virtual void check(std::function<void(bool present)> done) = 0;

    // Reads the sinks with "pactl -f json list sinks", off the main thread.
    static std::unique_ptr<BluetoothOutput> createSystem();
};

// Whether pactl's JSON list of sinks holds a Bluetooth one; false for
// anything that is not such a list.
bool hasBluetoothSink(const QByteArray &pactlJson);

class PactlBluetoothOutput final : public BluetoothOutput
{
public:
    PactlBluetoothOutput();
    ~PactlBluetoothOutput() override;
    // A query still running answers the new caller too: one pactl at a time.
    void check(std::function<void(bool present)> done) override;

private:
    std::unique_ptr<QObject> m_owner; // receives the answer; gone with this object
    bool m_running = false;
    std::vector<std::function<void(bool)>> m_waiting;
};

} // namespace platform
