/*
 * Bridges the settings page and the stored mascot preferences. It keeps no copy of the values:
 * getters read the settings and setters write them, and a change reaches the page through the
 * Defaults signal, whoever made it.
 */
#include "mascot/MascotSettingsSection.h"

#include "foundation/Defaults.h"
#include "foundation/InstalledServices.h"
#include "mascot/MascotSettings.h"
#include "mascot/PemmoAppearance.h"
#include "mascot/PemmoRhythmService.h"

// Whether the rhythm service is installed is looked up once, here, which fits the property being
// CONSTANT; the service list has to be filled before this object is made.
MascotSettingsSection::MascotSettingsSection(QObject *parent)
    : QObject(parent)
    , m_built(InstalledServices::find<PemmoRhythmService>() != nullptr)
{
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        // One signal serves all four properties, so a change of one key makes the page read all
        // four again.
        if (isAnyOf(key, MascotSettings::pemmoChatty, MascotSettings::pemmoWisdom, MascotSettings::pemmoCompanion,
                    MascotSettings::pemmoLookByTime))
            emit changed();
    });
}

int MascotSettingsSection::chatty() const
{
    return MascotSettings::pemmoChatty.get();
}

bool MascotSettingsSection::wisdom() const
{
    return MascotSettings::pemmoWisdom.get();
}

bool MascotSettingsSection::companion() const
{
    return MascotSettings::pemmoCompanion.get();
}

bool MascotSettingsSection::lookByTime() const
{
    return MascotSettings::pemmoLookByTime.get();
}

void MascotSettingsSection::setChatty(int level)
{
    MascotSettings::pemmoChatty.set(level);
}

void MascotSettingsSection::setWisdom(bool on)
{
    MascotSettings::pemmoWisdom.set(on);
}

void MascotSettingsSection::setCompanion(bool on)
{
    MascotSettings::pemmoCompanion.set(on);
}

void MascotSettingsSection::setLookByTime(bool on)
{
    MascotSettings::pemmoLookByTime.set(on);
    // Every figure draws the shared look: it changes now, not at the next
    // activation or the next time a card is shown.
    PemmoAppearance::shared().refreshNow();
}

#include "moc_MascotSettingsSection.cpp"
