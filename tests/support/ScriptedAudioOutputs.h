#pragma once

#include "platform/devices/AudioOutputs.h"

#include <QMetaObject>

// A sound server the test scripts: its sinks (each made from the facts a
// server would report, so the transport rule decides what they are), its
// default and whether it takes a new default. Answers come back through the
// event loop, as a server's do.
class ScriptedAudioOutputs : public platform::AudioOutputs
{
    Q_OBJECT
public:
    struct Sink
    {
        quint32 id = 0;
        QString description;
        platform::SinkFacts facts = {};
    };

    using AudioOutputs::AudioOutputs;

    QList<platform::AudioSink> sinks() const override
    {
        QList<platform::AudioSink> list;
        for (const Sink &sink : m_sinks) {
            const platform::AudioTransport transport = platform::sinkTransport(sink.facts);
            if (transport != platform::AudioTransport::aggregate)
                list.append({sink.id, sink.description, transport});
        }
        return list;
    }
    quint32 defaultSink() const override { return m_default; }
    void setDefaultSink(quint32 id, std::function<void(bool)> done) override
    {
        requests.append(id);
        const bool ok = accept;
        if (ok)
            m_default = id;
        QMetaObject::invokeMethod(
            this,
            [this, done = std::move(done), ok] {
                if (ok)
                    emit changed(false);
                if (done)
                    done(ok);
            },
            Qt::QueuedConnection);
    }

    // The server's state changes as it would announce it.
    void setSinks(const QList<Sink> &sinks, bool announce = true)
    {
        m_sinks = sinks;
        if (announce)
            emit changed(true);
    }
    void addSink(const Sink &sink)
    {
        m_sinks.append(sink);
        emit changed(true);
    }
    void setDefault(quint32 id, bool announce = true)
    {
        m_default = id;
        if (announce)
            emit changed(false);
    }

    // Whether a new default is taken; the ids asked for so far.
    bool accept = true;
    QList<quint32> requests;

private:
    QList<Sink> m_sinks;
    quint32 m_default = 0;
};
