/*
 * Keeps the settings page's copy of the watch switch in step with the stored setting, saving a
 * change before the installed service hears of it.
 */
#include "security/LeftoverAlertsSection.h"

#include "foundation/InstalledServices.h"
#include "security/SecuritySettings.h"

LeftoverAlertsSection::LeftoverAlertsSection(QObject *parent)
    : QObject(parent)
    , m_watch(SecuritySettings::watchUninstalls.get())
{
}

void LeftoverAlertsSection::setWatch(bool on)
{
    m_watch = on;
    SecuritySettings::watchUninstalls.set(on);
    emit changed();
    InstalledServices::switched(SecuritySettings::watchUninstalls, on);
}

#include "moc_LeftoverAlertsSection.cpp"
