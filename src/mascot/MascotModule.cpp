/*
 * Registers the mascot's rhythm service and its settings tab; the tab's model is made only when
 * the factory is called, as a child of the parent it is given.
 */
#include "mascot/MascotModule.h"

#include "foundation/Contributions.h"
#include "mascot/MascotSettingsSection.h"
#include "mascot/PemmoRhythmService.h"

void registerMascot(Contributions &contributions)
{
    contributions.addService<PemmoRhythmService>(1, {});
    contributions.addSettingsSection({
        .place = QStringLiteral("pemmo"),
        .order = 10,
        .view = QStringLiteral("qrc:/Vesk/Mascot/qml/PemmoSettingsSection.qml"),
        .makeModel = [](QObject *parent) -> QObject * { return new MascotSettingsSection(parent); },
    });
}
