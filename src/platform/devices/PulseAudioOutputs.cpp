#include "platform/devices/PulseAudioOutputs.h"

#include <QMetaObject>
#include <QPointer>
#include <pulse/pulseaudio.h>

namespace platform {

namespace {

QString property(pa_proplist *list, const char *key)
{
    const char *value = list ? pa_proplist_gets(list, key) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

} // namespace

// One reading of the server: its sinks and its default, gathered by two
// requests answered on the server thread.
struct PulseAudioOutputs::Reading
{
    bool listChanged = false;
    int open = 2;
    QList<AudioSink> sinks;
    QHash<quint32, QString> names;
    QString defaultName;
};

// A default-output request on its way; `done` runs on the GUI thread.
struct PulseAudioOutputs::Request
{
    QPointer<PulseAudioOutputs> owner;
    std::function<void(bool)> done;
};

// libpulse's C callbacks, all on the server thread with its lock held.
struct PulseCallbacks
{
    static void finishOne(PulseAudioOutputs *self)
    {
        PulseAudioOutputs::Reading *reading = self->m_reading;
        if (!reading || --reading->open > 0)
            return;
        quint32 defaultId = 0;
        for (auto it = reading->names.cbegin(); it != reading->names.cend(); ++it) {
            if (it.value() == reading->defaultName)
                defaultId = it.key();
        }
        // The default may be an aggregate left out of the list: then there is
        // no default among the outputs.
        bool listed = false;
        for (const AudioSink &sink : reading->sinks)
            listed = listed || sink.id == defaultId;
        QMetaObject::invokeMethod(
            self,
            [self, sinks = reading->sinks, names = reading->names, defaultId = listed ? defaultId : 0u,
             listChanged = reading->listChanged] { self->apply(sinks, names, defaultId, listChanged); },
            Qt::QueuedConnection);
        delete reading;
        self->m_reading = nullptr;
        if (self->m_pendingRead) {
            const bool list = self->m_pendingList;
            self->m_pendingRead = self->m_pendingList = false;
            self->read(list);
        }
    }

    static void sink(pa_context *, const pa_sink_info *info, int eol, void *data)
    {
        auto *self = static_cast<PulseAudioOutputs *>(data);
        if (eol != 0) {
            finishOne(self);
            return;
        }
        if (!info || !self->m_reading)
            return;
        SinkFacts facts;
        facts.driver = text(info->driver);
        facts.name = text(info->name);
        facts.bus = property(info->proplist, "device.bus");
        facts.api = property(info->proplist, "device.api");
        facts.formFactor = property(info->proplist, "device.form_factor");
        facts.deviceClass = property(info->proplist, "device.class");
        facts.factory = property(info->proplist, "factory.name");
        if (info->active_port) {
            facts.portName = text(info->active_port->name);
            facts.portDescription = text(info->active_port->description);
        }
        const AudioTransport transport = sinkTransport(facts);
        if (transport == AudioTransport::aggregate)
            return;
        const QString description = text(info->description);
        self->m_reading->sinks.append({info->index, description.isEmpty() ? facts.name : description, transport});
        self->m_reading->names.insert(info->index, facts.name);
    }

    static void server(pa_context *, const pa_server_info *info, void *data)
    {
        auto *self = static_cast<PulseAudioOutputs *>(data);
        if (self->m_reading && info)
            self->m_reading->defaultName = text(info->default_sink_name);
        finishOne(self);
    }

    static void event(pa_context *, pa_subscription_event_type_t type, uint32_t, void *data)
    {
        auto *self = static_cast<PulseAudioOutputs *>(data);
        const int facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const int kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        if (facility != PA_SUBSCRIPTION_EVENT_SINK && facility != PA_SUBSCRIPTION_EVENT_SERVER)
            return;
        const bool list = facility == PA_SUBSCRIPTION_EVENT_SINK
                          && (kind == PA_SUBSCRIPTION_EVENT_NEW || kind == PA_SUBSCRIPTION_EVENT_REMOVE);
        self->read(list);
    }

    static void state(pa_context *context, void *data)
    {
        auto *self = static_cast<PulseAudioOutputs *>(data);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY: {
            pa_context_set_subscribe_callback(context, &PulseCallbacks::event, self);
            pa_operation *op = pa_context_subscribe(
                context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER), nullptr,
                nullptr);
            if (op)
                pa_operation_unref(op);
            // The first reading is where the outputs start, not a change
            // of the device list.
            self->read(false);
            break;
        }
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            QMetaObject::invokeMethod(
                self, [self] { self->lose(); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }

    static void defaultSet(pa_context *, int success, void *data)
    {
        auto *request = static_cast<PulseAudioOutputs::Request *>(data);
        const bool ok = success != 0;
        QPointer<PulseAudioOutputs> owner = request->owner;
        if (owner) {
            QMetaObject::invokeMethod(
                owner,
                [done = std::move(request->done), ok] {
                    if (done)
                        done(ok);
                },
                Qt::QueuedConnection);
        }
        delete request;
    }
};

PulseAudioOutputs::PulseAudioOutputs(QObject *parent)
    : AudioOutputs(parent)
{
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return;
    pa_proplist *props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Vesk");
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Vesk", props);
    pa_proplist_free(props);
    if (!m_context)
        return;
    pa_context_set_state_callback(m_context, &PulseCallbacks::state, this);
    pa_threaded_mainloop_lock(m_loop);
    const bool started = pa_threaded_mainloop_start(m_loop) >= 0;
    const bool connecting = started && pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
    pa_threaded_mainloop_unlock(m_loop);
    if (!connecting)
        QMetaObject::invokeMethod(
            this, [this] { lose(); }, Qt::QueuedConnection);
}

PulseAudioOutputs::~PulseAudioOutputs()
{
    if (m_loop) {
        pa_threaded_mainloop_lock(m_loop);
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
        }
        pa_threaded_mainloop_unlock(m_loop);
        pa_threaded_mainloop_stop(m_loop);
    }
    if (m_context)
        pa_context_unref(m_context);
    delete m_reading;
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
}

void PulseAudioOutputs::read(bool listChanged)
{
    // One reading at a time; events during one ask for one more after it.
    if (m_reading) {
        m_pendingRead = true;
        m_pendingList = m_pendingList || listChanged;
        return;
    }
    m_reading = new Reading;
    m_reading->listChanged = listChanged;
    pa_operation *sinks = pa_context_get_sink_info_list(m_context, &PulseCallbacks::sink, this);
    pa_operation *server = pa_context_get_server_info(m_context, &PulseCallbacks::server, this);
    m_reading->open = (sinks ? 1 : 0) + (server ? 1 : 0);
    if (sinks)
        pa_operation_unref(sinks);
    if (server)
        pa_operation_unref(server);
    if (m_reading->open == 0) {
        delete m_reading;
        m_reading = nullptr;
    }
}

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
    if (!m_connected || name.isEmpty() || !m_loop) {
        QMetaObject::invokeMethod(
            this,
            [done = std::move(done)] {
                if (done)
                    done(false);
            },
            Qt::QueuedConnection);
        return;
    }
    auto *request = new Request{this, std::move(done)};
    pa_threaded_mainloop_lock(m_loop);
    pa_operation *op =
        pa_context_set_default_sink(m_context, name.toUtf8().constData(), &PulseCallbacks::defaultSet, request);
    pa_threaded_mainloop_unlock(m_loop);
    if (op) {
        pa_operation_unref(op);
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [done = std::move(request->done)] {
            if (done)
                done(false);
        },
        Qt::QueuedConnection);
    delete request;
}

std::unique_ptr<AudioOutputs> AudioOutputs::createSystem(QObject *parent)
{
    return std::make_unique<PulseAudioOutputs>(parent);
}

} // namespace platform
