// The reader of the desktop's calendar service (Evolution Data Server through
// libecal), built as the module "vesk_eds" that the calendar store loads when
// it is made: libecal and the libraries it pulls in are not loaded at start.
#include "platform/calendar/CalendarBackend.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <memory>

// libecal declares `signals` as a parameter name; Qt's keyword macro is kept away from it.
#undef signals
#include <libecal/libecal.h>
#define signals Q_SIGNALS

namespace platform {

namespace {

// A time of the calendar as a date and time: dates and floating times are
// the local wall clock, the others are converted from their zone.
QDateTime toDateTime(ICalTime *time)
{
    if (!time)
        return {};
    ICalTimezone *zone = i_cal_time_get_timezone(time);
    if (i_cal_time_is_date(time) || !zone) {
        const QDate date(i_cal_time_get_year(time), i_cal_time_get_month(time), i_cal_time_get_day(time));
        const QTime clock(i_cal_time_get_hour(time), i_cal_time_get_minute(time), i_cal_time_get_second(time));
        return QDateTime(date, i_cal_time_is_date(time) ? QTime(0, 0) : clock);
    }
    return QDateTime::fromSecsSinceEpoch(qint64(i_cal_time_as_timet_with_zone(time, zone)));
}

QString mailAddress(const gchar *value)
{
    QString address = QString::fromUtf8(value ? value : "").trimmed();
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        address = address.mid(7);
    return address.toLower();
}

// Evolution Data Server: the source registry over the session bus, one
// client per enabled calendar, occurrences by the client's own recurrence
// expansion, and a live view per client for the change note. The registry
// is asked for at creation; until it answers, access is undetermined.
class EdsCalendarBackend final : public CalendarBackend
{
public:
    explicit EdsCalendarBackend(const Notes &notes)
        : m_notes(notes)
        , m_cancel(g_cancellable_new())
    {
        connectRegistry(nullptr);
    }

    ~EdsCalendarBackend() override
    {
        // Answers still on their way find the backend gone.
        m_self.reset();
        g_cancellable_cancel(m_cancel);
        for (Client &client : m_clients)
            release(client);
        if (m_registry) {
            g_signal_handlers_disconnect_by_data(m_registry, this);
            g_object_unref(m_registry);
        }
        g_object_unref(m_cancel);
    }

    CalendarAccess access() const override { return m_access; }

    void requestAccess(std::function<void()> done) override
    {
        if (m_access != CalendarAccess::undetermined || m_connecting) {
            if (m_connecting)
                m_waiting.append(std::move(done));
            else if (done)
                done();
            return;
        }
        connectRegistry(std::move(done));
    }

    void fetchEvents(const QDateTime &from, const QDateTime &to,
                     std::function<void(const QList<CalendarEvent> &)> done) override
    {
        if (!m_registry) {
            done({});
            return;
        }
        auto *fetch = new Fetch{m_self, from, to, std::move(done), {}, {}, 1};
        GList *sources = e_source_registry_list_enabled(m_registry, E_SOURCE_EXTENSION_CALENDAR);
        for (GList *item = sources; item; item = item->next) {
            ++fetch->pending;
            withClient(E_SOURCE(item->data), [fetch](ECalClient *client, const QString &self) {
                EdsCalendarBackend *backend = alive(fetch->backend);
                if (!client || !backend)
                    return fetch->finishOne();
                e_cal_client_generate_instances(client, time_t(fetch->from.toSecsSinceEpoch()),
                                                time_t(fetch->to.toSecsSinceEpoch()), backend->m_cancel,
                                                &Fetch::instance, new Instances{fetch, self}, &Fetch::clientDone);
            });
        }
        g_list_free_full(sources, g_object_unref);
        fetch->finishOne();
    }

    void setWatching(bool on) override
    {
        m_watching = on;
        for (const QString &uid : m_clients.keys())
            watch(uid, on);
    }

private:
    // The service answers later, through the main loop: each answer carries a
    // handle of the backend, and `alive` gives null for it once the backend is gone.
    using Handle = std::weak_ptr<EdsCalendarBackend>;
    static EdsCalendarBackend *alive(const Handle &handle) { return handle.lock().get(); }

    struct Client
    {
        ECalClient *client = nullptr;
        ECalClientView *view = nullptr;
        QString self; // the user's address on this calendar, lower case
        bool connecting = false;
        bool viewPending = false;
        QList<std::function<void(ECalClient *, const QString &)>> waiting;
    };

    struct Fetch
    {
        Handle backend;
        QDateTime from;
        QDateTime to;
        std::function<void(const QList<CalendarEvent> &)> done;
        // The occurrences come from the client's own worker threads.
        QMutex lock;
        QList<CalendarEvent> events;
        int pending = 0;

        void finishOne()
        {
            if (--pending > 0)
                return;
            if (!backend.expired())
                done(events);
            delete this;
        }
        static gboolean instance(ICalComponent *icomp, ICalTime *start, ICalTime *end, gpointer data, GCancellable *,
                                 GError **);
        static void clientDone(gpointer data);
    };

    struct Instances
    {
        Fetch *fetch;
        QString self;
    };

    void connectRegistry(std::function<void()> done)
    {
        if (done)
            m_waiting.append(std::move(done));
        m_connecting = true;
        e_source_registry_new(m_cancel, &EdsCalendarBackend::registryReady, new Handle(m_self));
    }

    static void registryReady(GObject *, GAsyncResult *result, gpointer data)
    {
        std::unique_ptr<Handle> handle(static_cast<Handle *>(data));
        GError *error = nullptr;
        ESourceRegistry *registry = e_source_registry_new_finish(result, &error);
        if (error)
            g_error_free(error);
        EdsCalendarBackend *found = alive(*handle);
        if (!found) {
            if (registry)
                g_object_unref(registry);
            return;
        }
        EdsCalendarBackend &backend = *found;
        backend.m_connecting = false;
        backend.m_registry = registry;
        backend.m_access = registry ? CalendarAccess::full : CalendarAccess::denied;
        if (registry) {
            // Calendars added, removed, switched on or off change what is read.
            for (const char *signal : {"source-added", "source-removed", "source-enabled", "source-disabled"})
                g_signal_connect_swapped(registry, signal, G_CALLBACK(&EdsCalendarBackend::sourcesChanged), &backend);
        }
        const QList<std::function<void()>> waiting = std::exchange(backend.m_waiting, {});
        // The owner's note may end the backend: nothing of it is used after.
        const std::function<void()> accessChanged = backend.m_notes.accessChanged;
        accessChanged();
        for (const std::function<void()> &done : waiting)
            done();
    }

    static void sourcesChanged(EdsCalendarBackend *backend)
    {
        if (backend->m_watching)
            backend->m_notes.changed();
    }

    void withClient(ESource *source, std::function<void(ECalClient *, const QString &)> use)
    {
        const QString uid = QString::fromUtf8(e_source_get_uid(source));
        Client &client = m_clients[uid];
        if (client.client)
            return use(client.client, client.self);
        client.waiting.append(std::move(use));
        if (client.connecting)
            return;
        client.connecting = true;
        auto *context = new std::pair<Handle, QString>(m_self, uid);
        e_cal_client_connect(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, 15, m_cancel, &EdsCalendarBackend::clientReady,
                             context);
    }

    static void clientReady(GObject *, GAsyncResult *result, gpointer data)
    {
        std::unique_ptr<std::pair<Handle, QString>> context(static_cast<std::pair<Handle, QString> *>(data));
        GError *error = nullptr;
        EClient *made = e_cal_client_connect_finish(result, &error);
        if (error)
            g_error_free(error);
        EdsCalendarBackend *found = alive(context->first);
        if (!found) {
            if (made)
                g_object_unref(made);
            return;
        }
        EdsCalendarBackend &backend = *found;
        Client &client = backend.m_clients[context->second];
        client.connecting = false;
        client.client = made ? E_CAL_CLIENT(made) : nullptr;
        if (client.client) {
            gchar *address = nullptr;
            if (e_client_get_backend_property_sync(made, E_CAL_BACKEND_PROPERTY_CAL_EMAIL_ADDRESS, &address, nullptr,
                                                   nullptr))
                client.self = mailAddress(address);
            g_free(address);
            backend.watch(context->second, backend.m_watching);
        }
        const auto waiting = std::exchange(client.waiting, {});
        ECalClient *connected = client.client;
        const QString self = client.self;
        if (!connected)
            backend.m_clients.remove(context->second);
        for (const auto &use : waiting)
            use(connected, self);
    }

    void watch(const QString &uid, bool on)
    {
        const auto found = m_clients.find(uid);
        if (found == m_clients.end() || !found->client)
            return;
        Client &client = *found;
        if (!on)
            return dropView(client);
        if (client.view || client.viewPending)
            return;
        client.viewPending = true;
        e_cal_client_get_view(client.client, "#t", m_cancel, &EdsCalendarBackend::viewReady,
                              new std::pair<Handle, QString>(m_self, uid));
    }

    static void viewReady(GObject *source, GAsyncResult *result, gpointer data)
    {
        std::unique_ptr<std::pair<Handle, QString>> context(static_cast<std::pair<Handle, QString> *>(data));
        ECalClientView *view = nullptr;
        GError *error = nullptr;
        if (!e_cal_client_get_view_finish(E_CAL_CLIENT(source), result, &view, &error))
            view = nullptr;
        if (error)
            g_error_free(error);
        EdsCalendarBackend *backend = alive(context->first);
        Client *client = nullptr;
        if (backend) {
            const auto found = backend->m_clients.find(context->second);
            if (found != backend->m_clients.end())
                client = &*found;
        }
        if (client)
            client->viewPending = false;
        // Gone, or no longer wanted, while it was asked for.
        if (!client || !backend->m_watching || client->view || !view) {
            if (view)
                g_object_unref(view);
            return;
        }
        client->view = view;
        for (const char *signal : {"objects-added", "objects-modified", "objects-removed"})
            g_signal_connect_swapped(view, signal, G_CALLBACK(&EdsCalendarBackend::viewChanged), backend);
        e_cal_client_view_start(view, nullptr);
    }

    // The view also reports what it holds when it starts: one more read, harmless.
    static void viewChanged(EdsCalendarBackend *backend)
    {
        if (backend->m_watching)
            backend->m_notes.changed();
    }

    void release(Client &client)
    {
        dropView(client);
        if (client.client)
            g_object_unref(client.client);
        client.client = nullptr;
    }

    void dropView(Client &client)
    {
        if (client.view) {
            e_cal_client_view_stop(client.view, nullptr);
            g_signal_handlers_disconnect_by_data(client.view, this);
            g_object_unref(client.view);
            client.view = nullptr;
        }
    }

    const Notes m_notes;
    // Owns nothing: its handles only tell whether the backend still exists.
    std::shared_ptr<EdsCalendarBackend> m_self{this, [](EdsCalendarBackend *) {}};
    GCancellable *m_cancel;
    ESourceRegistry *m_registry = nullptr;
    CalendarAccess m_access = CalendarAccess::undetermined;
    bool m_connecting = false;
    bool m_watching = false;
    QList<std::function<void()>> m_waiting;
    QHash<QString, Client> m_clients;
};

gboolean EdsCalendarBackend::Fetch::instance(ICalComponent *icomp, ICalTime *start, ICalTime *end, gpointer data,
                                             GCancellable *, GError **)
{
    auto *instances = static_cast<Instances *>(data);
    CalendarEvent event;
    event.identifier = QString::fromUtf8(i_cal_component_get_uid(icomp));
    event.title = QString::fromUtf8(i_cal_component_get_summary(icomp));
    event.start = toDateTime(start);
    event.end = toDateTime(end);
    event.allDay = i_cal_time_is_date(start);
    if (!instances->self.isEmpty()) {
        for (ICalProperty *attendee = i_cal_component_get_first_property(icomp, I_CAL_ATTENDEE_PROPERTY); attendee;) {
            if (mailAddress(i_cal_property_get_attendee(attendee)) == instances->self) {
                ICalParameter *partstat = i_cal_property_get_first_parameter(attendee, I_CAL_PARTSTAT_PARAMETER);
                if (partstat) {
                    event.declined = i_cal_parameter_get_partstat(partstat) == I_CAL_PARTSTAT_DECLINED;
                    g_object_unref(partstat);
                }
            }
            g_object_unref(attendee);
            attendee = i_cal_component_get_next_property(icomp, I_CAL_ATTENDEE_PROPERTY);
        }
    }
    QMutexLocker locked(&instances->fetch->lock);
    instances->fetch->events.append(event);
    return TRUE;
}

void EdsCalendarBackend::Fetch::clientDone(gpointer data)
{
    auto *instances = static_cast<Instances *>(data);
    Fetch *fetch = instances->fetch;
    delete instances;
    // Possibly on the client's worker: the count and the answer belong to the main thread.
    QMetaObject::invokeMethod(
        qApp, [fetch] { fetch->finishOne(); }, Qt::QueuedConnection);
}

} // namespace

} // namespace platform

// A new reader of the calendar service, connecting at once; the caller owns it.
extern "C" Q_DECL_EXPORT platform::CalendarBackend *
vesk_eds_calendar_backend(const platform::CalendarBackend::Notes &notes)
{
    return new platform::EdsCalendarBackend(notes);
}
