#include "notch/NotchSettingsSection.h"

#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"
#include "foundation/InstalledServices.h"
#include "notch/NotchSettings.h"

NotchSettingsSection::NotchSettingsSection(QObject *parent)
    : QObject(parent)
{
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        if (isAnyOf(key, NotchSettings::notchEnabled, CoreSettings::safeMode))
            emit changed();
    });
}

bool NotchSettingsSection::on() const
{
    return NotchSettings::notchEnabled.get();
}

bool NotchSettingsSection::safeMode() const
{
    return CoreSettings::safeMode.get();
}

void NotchSettingsSection::setOn(bool on)
{
    NotchSettings::notchEnabled.set(on);
    InstalledServices::switched(NotchSettings::notchEnabled, on);
}
