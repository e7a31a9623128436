/*
 * Reads and writes the notch's stored settings for the settings page. Getters keep no copy: they
 * ask the store, the controller or the agenda at the moment of the call. Changes come back through
 * the signals of Defaults and Agenda, which are merged here into the single changed signal.
 */
#include "notch/NotchSettingsSection.h"

#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"
#include "foundation/InstalledServices.h"
#include "notch/Agenda.h"
#include "notch/NotchController.h"
#include "notch/NotchSettings.h"

NotchSettingsSection::NotchSettingsSection(QObject *parent)
    : QObject(parent)
{
    // One signal serves all the properties, so a change to any listed key makes the page reread
    // every one. A setting missing from this list would go stale on the page.
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        if (isAnyOf(key, NotchSettings::notchEnabled, CoreSettings::safeMode, NotchSettings::notchClassicLayout,
                    NotchSettings::notchGlassV2, NotchSettings::notchHoverPreview, NotchSettings::notchHoverDelay,
                    Agenda::agendaEnabled))
            emit changed();
    });
    // Calendar access is not among the keys above, so it needs its own connection.
    connect(&Agenda::shared(), &Agenda::authorizedChanged, this, &NotchSettingsSection::changed);
}

bool NotchSettingsSection::on() const
{
    return NotchSettings::notchEnabled.get();
}

bool NotchSettingsSection::safeMode() const
{
    return CoreSettings::safeMode.get();
}

bool NotchSettingsSection::classic() const
{
    return NotchSettings::notchClassicLayout.get();
}

bool NotchSettingsSection::frostedGlass() const
{
    return NotchSettings::notchGlassV2.get();
}

bool NotchSettingsSection::hoverPreview() const
{
    return NotchSettings::notchHoverPreview.get();
}

int NotchSettingsSection::hoverDelay() const
{
    // Asks the controller, since the raw setting may hold a number other than 150, 300 or 500.
    return NotchController::hoverDelayMs();
}

bool NotchSettingsSection::agendaOn() const
{
    return Agenda::isEnabled();
}

bool NotchSettingsSection::agendaAuthorized() const
{
    return Agenda::shared().authorized();
}

void NotchSettingsSection::setOn(bool on)
{
    NotchSettings::notchEnabled.set(on);
    // Called after the store, so code that reads the setting during the call finds the new value.
    InstalledServices::switched(NotchSettings::notchEnabled, on);
}

void NotchSettingsSection::setClassic(bool value)
{
    NotchSettings::notchClassicLayout.set(value);
}

void NotchSettingsSection::setFrostedGlass(bool value)
{
    NotchSettings::notchGlassV2.set(value);
}

void NotchSettingsSection::setHoverPreview(bool value)
{
    NotchSettings::notchHoverPreview.set(value);
}

void NotchSettingsSection::setHoverDelay(int ms)
{
    NotchSettings::notchHoverDelay.set(ms);
}

void NotchSettingsSection::setAgendaOn(bool on)
{
    Agenda::agendaEnabled.set(on);
    Agenda &agenda = Agenda::shared();
    if (!on) {
        agenda.stop();
        return;
    }
    agenda.start();
    if (!agenda.authorized())
        agenda.requestAccess();
}

void NotchSettingsSection::requestCalendarAccess()
{
    Agenda::shared().requestAccess();
}

#include "moc_NotchSettingsSection.cpp"
