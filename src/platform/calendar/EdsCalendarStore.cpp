#include "platform/calendar/CalendarBackend.h"
#include "platform/calendar/CalendarStore.h"

#include "platform/loader/LoadableModule.h"
#include "platform/processes/ProcessInfo.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

// GLib's headers name struct members `signals`, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace platform {

namespace {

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

// The names on the session bus; none without a bus.
QStringList sessionBusNames()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return {};
    return bus.interface()->registeredServiceNames().value();
}

} // namespace

std::unique_ptr<CalendarStore> makeCalendarStore()
{
    if (processName() == QLatin1String("VeskTests") || !serviceSchemasInstalled())
        return makeUnavailableCalendarStore();
    // Evolution Data Server, read by the backend of the module "vesk_eds":
    // the module, and with it the service's client libraries, is loaded when
    // the backend is first made.
    CalendarBackendMaker make = [](const CalendarBackend::Notes &notes) -> CalendarBackend * {
        const auto factory = moduleFunction<MakeCalendarBackend>(calendarBackendModule, calendarBackendFactory);
        return factory ? factory(notes) : nullptr;
    };
    return makeServiceCalendarStore(
        std::move(make), calendarServiceInUse(sessionBusNames(), QString::fromUtf8(g_get_user_config_dir())));
}

} // namespace platform
