// The pulse server through libpulse, built as the module "vesk_pulse" that
// PulseAudioOutputs loads when the sound outputs are first asked for: libpulse
// and the codec libraries it links are not loaded at start.
#include "platform/devices/PulseServer.h"

#include <pulse/pulseaudio.h>

namespace platform {

namespace {

// A missing list or key becomes an empty string, which matches none of the names that
// sinkTransport() compares with.
QString property(pa_proplist *list, const char *key)
{
    const char *value = list ? pa_proplist_gets(list, key) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// Talks to the server from libpulse's threaded main loop. connect() starts the loop; once the
// context is ready, state() subscribes to events and starts a reading, sink() and server() fill
// it, and finishOne() delivers it. Other threads must hold the loop's lock to touch the context,
// while callbacks already run with it held.
class LibpulseServer final : public PulseServer
{
public:
    explicit LibpulseServer(PulseServerEvents events)
        : m_events(std::move(events))
    {
    }

    // Also cleans up after a connect() that failed halfway, so each part may be null. The
    // callbacks are removed before the disconnect, or the disconnect itself would be reported as
    // `lost`.
    ~LibpulseServer() override
    {
        if (m_loop) {
            pa_threaded_mainloop_lock(m_loop);
            if (m_context) {
                pa_context_set_state_callback(m_context, nullptr, nullptr);
                pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
                pa_context_disconnect(m_context);
            }
            pa_threaded_mainloop_unlock(m_loop);
            // Stopping waits for the loop's thread to end, so the lock must be released first.
            // After it no callback can run, and m_reading can be deleted without the lock.
            pa_threaded_mainloop_stop(m_loop);
        }
        if (m_context)
            pa_context_unref(m_context);
        delete m_reading;
        if (m_loop)
            pa_threaded_mainloop_free(m_loop);
    }

    bool connect()
    {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop)
            return false;
        pa_proplist *props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Vesk");
        m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Vesk", props);
        pa_proplist_free(props);
        if (!m_context)
            return false;
        pa_context_set_state_callback(m_context, &LibpulseServer::state, this);
        // The lock is held across start and connect, so the new thread cannot dispatch anything
        // until the connection has been requested.
        pa_threaded_mainloop_lock(m_loop);
        const bool started = pa_threaded_mainloop_start(m_loop) >= 0;
        const bool connecting = started && pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
        pa_threaded_mainloop_unlock(m_loop);
        return connecting;
    }

    bool setDefaultSink(const QByteArray &name, std::function<void(bool)> done) override
    {
        // The callback must outlive this call, so it goes on the heap: defaultSet() deletes it
        // after the answer, or this method does when no request was sent.
        auto *request = new std::function<void(bool)>(std::move(done));
        pa_threaded_mainloop_lock(m_loop);
        pa_operation *op =
            pa_context_set_default_sink(m_context, name.constData(), &LibpulseServer::defaultSet, request);
        pa_threaded_mainloop_unlock(m_loop);
        // Once the lock is released the answer may already have come and deleted `request`, so it
        // is touched only when there is no operation.
        if (!op) {
            delete request;
            return false;
        }
        pa_operation_unref(op);
        return true;
    }

private:
    // One reading of the server: its sinks and its default, gathered by two
    // requests answered on the server thread.
    struct Reading
    {
        bool listChanged = false;
        // Answers still to come; the reading is delivered when this reaches 0.
        int open = 2;
        QList<PulseSink> sinks;
        QString defaultName;
    };

    // On the server thread, its lock held. One reading at a time; events
    // during one ask for one more after it.
    void read(bool listChanged)
    {
        // However many events come during a reading, one more follows it, and a single true is
        // enough to mark it: a new sink (true) and then a server event (false) lead to one
        // read(true).
        if (m_reading) {
            m_pendingRead = true;
            m_pendingList = m_pendingList || listChanged;
            return;
        }
        m_reading = new Reading;
        m_reading->listChanged = listChanged;
        pa_operation *sinks = pa_context_get_sink_info_list(m_context, &LibpulseServer::sink, this);
        pa_operation *server = pa_context_get_server_info(m_context, &LibpulseServer::server, this);
        // Answers are dispatched on this same thread after read() returns, so the count can be set
        // after sending. A request that could not be sent is not waited for.
        m_reading->open = (sinks ? 1 : 0) + (server ? 1 : 0);
        if (sinks)
            pa_operation_unref(sinks);
        if (server)
            pa_operation_unref(server);
        // With neither request sent no answer would ever free the reading, and every later event
        // would just be held back behind it.
        if (m_reading->open == 0) {
            delete m_reading;
            m_reading = nullptr;
        }
    }

    void finishOne()
    {
        // With both requests sent the count goes from 2 to 1 to 0, and only the second answer gets
        // past here, whichever of the two it is.
        if (!m_reading || --m_reading->open > 0)
            return;
        m_events.reading(m_reading->sinks, m_reading->defaultName, m_reading->listChanged);
        delete m_reading;
        // Must be null before read() below, which would otherwise take the finished reading for a
        // running one and only note the request again.
        m_reading = nullptr;
        if (m_pendingRead) {
            const bool list = m_pendingList;
            m_pendingRead = m_pendingList = false;
            read(list);
        }
    }

    // libpulse's C callbacks, all on the server thread with its lock held.
    static void sink(pa_context *, const pa_sink_info *info, int eol, void *data)
    {
        auto *self = static_cast<LibpulseServer *>(data);
        // `eol` is 0 for each sink, positive after the last one and negative on an error; both of
        // the latter end the request.
        if (eol != 0) {
            self->finishOne();
            return;
        }
        if (!info || !self->m_reading)
            return;
        PulseSink sink;
        sink.index = info->index;
        sink.description = text(info->description);
        sink.facts.driver = text(info->driver);
        sink.facts.name = text(info->name);
        sink.facts.bus = property(info->proplist, "device.bus");
        sink.facts.api = property(info->proplist, "device.api");
        sink.facts.formFactor = property(info->proplist, "device.form_factor");
        sink.facts.deviceClass = property(info->proplist, "device.class");
        sink.facts.factory = property(info->proplist, "factory.name");
        if (info->active_port) {
            sink.facts.portName = text(info->active_port->name);
            sink.facts.portDescription = text(info->active_port->description);
        }
        self->m_reading->sinks.append(sink);
    }

    static void server(pa_context *, const pa_server_info *info, void *data)
    {
        auto *self = static_cast<LibpulseServer *>(data);
        // `info` is null when the request failed; the default name then stays empty, but the
        // answer still counts so that the reading can finish.
        if (self->m_reading && info)
            self->m_reading->defaultName = text(info->default_sink_name);
        self->finishOne();
    }

    static void event(pa_context *, pa_subscription_event_type_t type, uint32_t, void *data)
    {
        auto *self = static_cast<LibpulseServer *>(data);
        const int facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const int kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        if (facility != PA_SUBSCRIPTION_EVENT_SINK && facility != PA_SUBSCRIPTION_EVENT_SERVER)
            return;
        // Other events read again without marking the list as changed, for example when the
        // default moves or a sink's properties change.
        const bool list = facility == PA_SUBSCRIPTION_EVENT_SINK
                          && (kind == PA_SUBSCRIPTION_EVENT_NEW || kind == PA_SUBSCRIPTION_EVENT_REMOVE);
        self->read(list);
    }

    static void state(pa_context *context, void *data)
    {
        auto *self = static_cast<LibpulseServer *>(data);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY: {
            // Subscribing comes before the first reading, so a change that happens while it runs
            // raises an event and leads to another reading.
            pa_context_set_subscribe_callback(context, &LibpulseServer::event, self);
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
            self->m_events.lost();
            break;
        default:
            break;
        }
    }

    static void defaultSet(pa_context *, int success, void *data)
    {
        auto *done = static_cast<std::function<void(bool)> *>(data);
        if (*done)
            (*done)(success != 0);
        delete done;
    }

    PulseServerEvents m_events;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    Reading *m_reading = nullptr; // the reading under way
    // The listChanged value for that further reading, used only together with m_pendingRead.
    bool m_pendingList = false;   // a further reading is due
    bool m_pendingRead = false;
};

} // namespace

} // namespace platform

// The caller owns the returned server and ends the connection by deleting it.
extern "C" Q_DECL_EXPORT platform::PulseServer *vesk_pulse_connect(platform::PulseServerEvents events)
{
    auto *server = new platform::LibpulseServer(std::move(events));
    if (server->connect())
        return server;
    delete server;
    return nullptr;
}
