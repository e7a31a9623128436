#include "platform/devices/PulseAudioOutputs.h"

#include "platform/devices/PulseServer.h"
#include "platform/loader/LoadableModule.h"

#include <QMetaObject>

namespace platform {

namespace {

// Calls `done` with false on the GUI thread, after the caller returned.
void refuseLater(QObject *owner, std::function<void(bool)> done)
{
    QMetaObject::invokeMethod(
        owner,
        [done = std::move(done)] {
            if (done)
                done(false);
        },
        Qt::QueuedConnection);
}

} // namespace

PulseAudioOutputs::PulseAudioOutputs(QObject *parent)
    : AudioOutputs(parent)
{
    static const auto connect = moduleFunction<PulseConnect>("vesk_pulse", "vesk_pulse_connect");
    PulseServerEvents events;
    // Both come on the server's thread; the outputs change on the GUI thread.
    // The server's thread ends in the destructor, before this object is gone,
    // and a queued call to a deleted object is dropped.
    events.reading = [self = this](const QList<PulseSink> &read, const QString &defaultName, bool listChanged) {
        QList<AudioSink> sinks;
        QHash<quint32, QString> names;
        quint32 defaultId = 0;
        for (const PulseSink &sink : read) {
            if (sink.facts.name == defaultName)
                defaultId = sink.index;
            const AudioTransport transport = sinkTransport(sink.facts);
            // The default may be an aggregate left out of the list: then there
            // is no default among the outputs.
            if (transport == AudioTransport::aggregate) {
                if (defaultId == sink.index)
                    defaultId = 0;
                continue;
            }
            sinks.append({sink.index, sink.description.isEmpty() ? sink.facts.name : sink.description, transport});
            names.insert(sink.index, sink.facts.name);
        }
        QMetaObject::invokeMethod(
            self, [self, sinks, names, defaultId, listChanged] { self->apply(sinks, names, defaultId, listChanged); },
            Qt::QueuedConnection);
    };
    events.lost = [self = this] {
        QMetaObject::invokeMethod(
            self, [self] { self->lose(); }, Qt::QueuedConnection);
    };
    if (connect)
        m_server.reset(connect(std::move(events)));
    if (!m_server)
        QMetaObject::invokeMethod(
            this, [this] { lose(); }, Qt::QueuedConnection);
}

// The server's thread ends before the members it reports to.
PulseAudioOutputs::~PulseAudioOutputs() = default;

void PulseAudioOutputs::apply(const QList<AudioSink> &sinks, const QHash<quint32, QString> &names, quint32 defaultId,
                              bool listChanged)
{
    // A reading started for another event can already hold a sink added or
    // removed meanwhile: the list changed whenever its members did (the
    // first reading after connecting is no change).
    const auto ids = [](const QList<AudioSink> &list) {
        QList<quint32> out;
        for (const AudioSink &sink : list)
            out << sink.id;
        return out;
    };
    listChanged = listChanged || (m_connected && ids(sinks) != ids(m_sinks));
    m_connected = true;
    m_sinks = sinks;
    m_names = names;
    m_default = defaultId;
    emit changed(listChanged);
}

void PulseAudioOutputs::lose()
{
    const bool had = !m_sinks.isEmpty() || m_default != 0;
    m_connected = false;
    m_sinks.clear();
    m_names.clear();
    m_default = 0;
    if (had)
        emit changed(true);
    emit unavailable();
}

void PulseAudioOutputs::setDefaultSink(quint32 id, std::function<void(bool)> done)
{
    const QString name = m_names.value(id);
    if (!m_connected || name.isEmpty() || !m_server) {
        refuseLater(this, std::move(done));
        return;
    }
    // The answer comes on the server's thread; `done` runs on the GUI thread.
    auto answer = [self = this, done](bool ok) {
        QMetaObject::invokeMethod(
            self,
            [done, ok] {
                if (done)
                    done(ok);
            },
            Qt::QueuedConnection);
    };
    if (!m_server->setDefaultSink(name.toUtf8(), std::move(answer)))
        refuseLater(this, std::move(done));
}

std::unique_ptr<AudioOutputs> AudioOutputs::createSystem(QObject *parent)
{
    return std::make_unique<PulseAudioOutputs>(parent);
}

} // namespace platform

#include "moc_PulseAudioOutputs.cpp"
