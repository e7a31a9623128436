#pragma once

#include "platform/devices/AudioOutputs.h"

#include <QHash>
#include <memory>

namespace platform {

class PulseServer;

// The outputs of the pulse server (PulseAudio, or PipeWire's pulse server)
// over libpulse, in the module "vesk_pulse" loaded with the first outputs.
// The module's thread talks to the server: it reads the sinks and the
// server's default once connected and again on every sink or server event,
// and hands each reading to the GUI thread. No server (or no module), or one
// that goes away: no outputs and no default from then on; the server is not
// started for us.
class PulseAudioOutputs : public AudioOutputs
{
    Q_OBJECT
public:
    explicit PulseAudioOutputs(QObject *parent = nullptr);
    ~PulseAudioOutputs() override;

    QList<AudioSink> sinks() const override { return m_sinks; }
    quint32 defaultSink() const override { return m_default; }
    void setDefaultSink(quint32 id, std::function<void(bool)> done) override;

    // Connection state on the GUI thread: the server answered once, or the
    // connection failed or ended.
    bool isConnected() const { return m_connected; }

signals:
    // The server could not be reached, or the connection ended.
    void unavailable();

private:
    void apply(const QList<AudioSink> &sinks, const QHash<quint32, QString> &names, quint32 defaultId,
               bool listChanged);
    void lose();

    std::unique_ptr<PulseServer> m_server;

    // GUI thread
    QList<AudioSink> m_sinks;
    QHash<quint32, QString> m_names; // id -> the server's sink name
    quint32 m_default = 0;
    bool m_connected = false;
};

} // namespace platform
