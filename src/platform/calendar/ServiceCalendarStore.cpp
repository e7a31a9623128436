#include "platform/calendar/CalendarBackend.h"
#include "platform/calendar/CalendarStore.h"

#include <QFileInfo>

namespace platform {

namespace {

constexpr char kRegistryBusPrefix[] = "org.gnome.evolution.dataserver.Sources";

// The desktop's calendar service through its backend. Starting the service
// costs the session its registry and its calendar and address-book
// factories, and this program the client libraries: on a desktop that does
// not run it, that waits until the user asks for the calendars.
class ServiceCalendarStore final : public CalendarStore
{
public:
    ServiceCalendarStore(CalendarBackendMaker make, bool inUse)
        : m_make(std::move(make))
    {
        if (inUse)
            backend();
    }

    Access access() const override
    {
        if (!m_made)
            return Access::undetermined;
        return m_backend ? m_backend->access() : Access::denied;
    }

    void requestAccess(std::function<void()> done) override
    {
        if (CalendarBackend *made = backend())
            made->requestAccess(std::move(done));
        else if (done)
            done();
    }

    // The calendar service asks no permission of its own: nothing to open.
    bool openPrivacySettings() override { return false; }

    void fetchEvents(const QDateTime &from, const QDateTime &to,
                     std::function<void(const QList<CalendarEvent> &)> done) override
    {
        if (m_backend)
            m_backend->fetchEvents(from, to, std::move(done));
        else
            done({});
    }

    void setWatching(bool on) override
    {
        m_watching = on;
        if (m_backend)
            m_backend->setWatching(on);
    }

private:
    CalendarBackend *backend()
    {
        if (!m_made) {
            m_made = true;
            m_backend.reset(m_make({[this] { emit changed(); }, [this] { emit accessChanged(); }}));
            if (m_backend && m_watching)
                m_backend->setWatching(true);
        }
        return m_backend.get();
    }

    const CalendarBackendMaker m_make;
    bool m_made = false;
    bool m_watching = false;
    std::unique_ptr<CalendarBackend> m_backend;
};

} // namespace

std::unique_ptr<CalendarStore> makeServiceCalendarStore(CalendarBackendMaker make, bool inUse)
{
    return std::make_unique<ServiceCalendarStore>(std::move(make), inUse);
}

bool calendarServiceInUse(const QStringList &busNames, const QString &configHome)
{
    for (const QString &name : busNames) {
        if (name.startsWith(QLatin1String(kRegistryBusPrefix)))
            return true;
    }
    return !configHome.isEmpty() && QFileInfo(configHome + QLatin1String("/evolution/sources")).isDir();
}

} // namespace platform
