/*
 * Keeps the settings page's copy of the low-disk alert switch, storing each change before it tells
 * the page about it.
 */
#include "cleaning/AlertsSection.h"

#include "cleaning/CleaningSettings.h"

AlertsSection::AlertsSection(bool built, QObject *parent)
    : QObject(parent)
    , m_built(built)
    , m_diskAlert(CleaningSettings::diskAlertEnabled.get())
{
}

void AlertsSection::setDiskAlert(bool on)
{
    m_diskAlert = on;
    CleaningSettings::diskAlertEnabled.set(on);
    emit changed();
}

#include "moc_AlertsSection.cpp"
