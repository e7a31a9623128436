/*
 * Adds the font service and two settings sections to the contributions. Both sections share one
 * factory, but each call makes its own DesignSettingsSection, owned by the parent passed in; the
 * models hold no values, so they cannot drift apart.
 */
#include "design/DesignModule.h"

#include "design/BrandFontService.h"
#include "design/DesignSettingsSection.h"
#include "foundation/Contributions.h"

void registerDesign(Contributions &contributions)
{
    contributions.addService<BrandFontService>(2, {});
    const auto makeSection = [](QObject *parent) -> QObject * { return new DesignSettingsSection(parent); };
    contributions.addSettingsSection({
        .place = QStringLiteral("general"),
        .order = 10,
        .view = QStringLiteral("qrc:/Vesk/Design/qml/EaseOfUseSection.qml"),
        .makeModel = makeSection,
    });
    contributions.addSettingsSection({
        .place = QStringLiteral("appearance"),
        .order = 10,
        .view = QStringLiteral("qrc:/Vesk/Design/qml/AppearanceSection.qml"),
        .makeModel = makeSection,
    });
}
