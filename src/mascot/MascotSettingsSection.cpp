#include "mascot/MascotSettingsSection.h"

#include "foundation/Defaults.h"
#include "foundation/InstalledServices.h"
#include "mascot/MascotSettings.h"
#include "mascot/PemmoRhythmService.h"

MascotSettingsSection::MascotSettingsSection(QObject *parent)
    : QObject(parent)
    , m_built(InstalledServices::find<PemmoRhythmService>() != nullptr)
{
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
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
    // The look follows from the mascot's next refresh.
    MascotSettings::pemmoLookByTime.set(on);
}

#include "moc_MascotSettingsSection.cpp"
