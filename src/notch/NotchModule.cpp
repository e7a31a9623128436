/*
 * Adds two services and a settings group to the contributions. The panel's service is tied to the
 * notchEnabled setting, while the agenda's has an empty gate. Each settings model belongs to the
 * parent passed to its factory.
 */
#include "notch/NotchModule.h"

#include "foundation/Contributions.h"
#include "notch/AgendaService.h"
#include "notch/NotchService.h"
#include "notch/NotchSettings.h"
#include "notch/NotchSettingsSection.h"

void registerNotch(Contributions &contributions)
{
    contributions.addService<NotchService>(1, ServiceGate{&NotchSettings::notchEnabled, true});
    // The agenda is read after launch, whether or not the panel shows.
    contributions.addService<AgendaService>(3, {});
    contributions.addSettingsSection({
        .place = QStringLiteral("menuBar"),
        .order = 20,
        .view = QStringLiteral("qrc:/Vesk/Notch/qml/NotchSection.qml"),
        .makeModel = [](QObject *parent) -> QObject * { return new NotchSettingsSection(parent); },
    });
}
