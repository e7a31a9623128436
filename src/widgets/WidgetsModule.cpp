/*
 * Registers the widgets' service and a settings section whose makeModel creates a new
 * WidgetsSettingsSection at each call, owned by the parent it is given.
 */
#include "widgets/WidgetsModule.h"

#include "foundation/Contributions.h"
#include "widgets/DesktopWidgetService.h"
#include "widgets/WidgetsSettingsSection.h"

void registerWidgets(Contributions &contributions)
{
    contributions.addService<DesktopWidgetService>(2, {});
    contributions.addSettingsSection({
        .place = QStringLiteral("menuBar"),
        .order = 30,
        .view = QStringLiteral("qrc:/Vesk/Widgets/qml/WidgetsSection.qml"),
        .makeModel = [](QObject *parent) -> QObject * { return new WidgetsSettingsSection(parent); },
    });
}
