#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace platform {

// How an output device reaches the listener; it picks the picture drawn for
// it. Aggregates (several outputs combined, or an output that plays nowhere)
// are not offered as outputs at all.
enum class AudioTransport { other, airPlay, bluetooth, builtIn, usb, display, aggregate };

// One output of the sound server, in the server's order.
struct AudioSink
{
    quint32 id = 0;
    QString name;
    AudioTransport transport = AudioTransport::other;
    friend bool operator==(const AudioSink &, const AudioSink &) = default;
};

// What the sound server tells of one of its sinks, as far as the transport
// depends on it: the module that made it, its own name, its properties
// ("device.bus", "device.api", "device.form_factor", "factory.name", ...)
// and the name and description of its active port.
struct SinkFacts
{
    QString driver = {};
    QString name = {};
    QString bus = {};
    QString api = {};
    QString formFactor = {};
    QString deviceClass = {};
    QString factory = {};
    QString portName = {};
    QString portDescription = {};
};

AudioTransport sinkTransport(const SinkFacts &facts);

// The machine's sound outputs and its default output. Reads are cheap (the
// backend keeps what the server last said); `changed` tells when that moved,
// with `listChanged` set when an output came or went. Lives on the GUI
// thread, and so do its signals and completions.
class AudioOutputs : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QList<AudioSink> sinks() const = 0;
    // The default output's id; 0 when there is none or it is not known.
    virtual quint32 defaultSink() const = 0;
    // Makes `id` the default output; `done` hears whether the server took it.
    virtual void setDefaultSink(quint32 id, std::function<void(bool)> done) = 0;

    // The sound server of this desktop (PulseAudio, or PipeWire's pulse
    // server); with none, no outputs ever.
    static std::unique_ptr<AudioOutputs> createSystem(QObject *parent = nullptr);

signals:
    void changed(bool listChanged);
};

} // namespace platform
