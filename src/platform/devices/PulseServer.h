#pragma once

#include "platform/devices/AudioOutputs.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace platform {

// The connection to the pulse server (PulseAudio, or PipeWire's pulse server)
// that the module "vesk_pulse" makes with libpulse, on a thread of its own.
// It reports what the server says as it is; PulseAudioOutputs makes the
// program's outputs of it. Plain C++: it crosses into the module.

// One sink as the server describes it.
struct PulseSink
{
    quint32 index = 0;
    QString description;
    SinkFacts facts;
};

// What the connection reports, all on the server's thread.
struct PulseServerEvents
{
    // One reading: every sink, the default sink's name, and whether an
    // event of a sink coming or going asked for it (the first reading after
    // connecting is none).
    std::function<void(const QList<PulseSink> &sinks, const QString &defaultName, bool listChanged)> reading;
    // The server could not be reached, or the connection ended.
    std::function<void()> lost;
};

class PulseServer
{
public:
    virtual ~PulseServer() = default;
    // Makes the sink `name` the default; `done` hears on the server's thread
    // whether the server took it. False when the request could not be sent
    // (then `done` is not called).
    virtual bool setDefaultSink(const QByteArray &name, std::function<void(bool)> done) = 0;
};

// The module's entry: connects to the server with `events`; null when no
// connection can be started (then `events.lost` is not called).
using PulseConnect = PulseServer *(*)(PulseServerEvents events);

} // namespace platform
