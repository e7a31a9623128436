#include "platform/calendar/CalendarBackend.h"
#include "platform/calendar/CalendarStore.h"

#include "platform/loader/LoadableModule.h"
#include "platform/processes/ProcessInfo.h"

// GLib's headers name struct members `signals`, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace platform {

namespace {

// Evolution Data Server, read by the backend of the module "vesk_eds"; the
// store turns the backend's notes into its signals.
class EdsCalendarStore final : public CalendarStore
{
public:
    explicit EdsCalendarStore(MakeCalendarBackend make)
        : m_backend(make({[this] { emit changed(); }, [this] { emit accessChanged(); }}))
    {
    }

    Access access() const override { return m_backend->access(); }

    void requestAccess(std::function<void()> done) override { m_backend->requestAccess(std::move(done)); }

    // The calendar service asks no permission of its own: nothing to open.
    bool openPrivacySettings() override { return false; }

    void fetchEvents(const QDateTime &from, const QDateTime &to,
                     std::function<void(const QList<CalendarEvent> &)> done) override
    {
        m_backend->fetchEvents(from, to, std::move(done));
    }

    void setWatching(bool on) override { m_backend->setWatching(on); }

private:
    const std::unique_ptr<CalendarBackend> m_backend;
};

// The calendar service's client library ends the process when its settings
// schemas are missing (a bare or unusual XDG_DATA_DIRS): then there is no
// calendar to read.
bool serviceSchemasInstalled()
{
    GSettingsSchemaSource *schemas = g_settings_schema_source_get_default();
    if (!schemas)
        return false;
    for (const char *id : {"org.gnome.evolution-data-server", "org.gnome.evolution-data-server.calendar"}) {
        GSettingsSchema *schema = g_settings_schema_source_lookup(schemas, id, TRUE);
        if (!schema)
            return false;
        g_settings_schema_unref(schema);
    }
    return true;
}

} // namespace

std::unique_ptr<CalendarStore> makeCalendarStore()
{
    if (processName() == QLatin1String("VeskTests") || !serviceSchemasInstalled())
        return makeUnavailableCalendarStore();
    // The service's client libraries come with the module, loaded here, when
    // the calendars are first needed; without the module no calendar is read.
    const auto make = moduleFunction<MakeCalendarBackend>(calendarBackendModule, calendarBackendFactory);
    if (!make)
        return makeUnavailableCalendarStore();
    return std::make_unique<EdsCalendarStore>(make);
}

} // namespace platform
