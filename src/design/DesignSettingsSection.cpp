/*
 * Passes the look settings between QML and the stored defaults without keeping a copy: getters
 * read the setting, setters write it. The setters emit nothing themselves; changed() comes from
 * the Defaults signal, so a write from elsewhere reaches the page in the same way.
 */
#include "design/DesignSettingsSection.h"

#include "design/DesignSettings.h"
#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"

DesignSettingsSection::DesignSettingsSection(QObject *parent)
    : QObject(parent)
{
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        // One signal serves all four properties, so a change to any of these keys makes QML read
        // them all again; other keys are ignored.
        if (isAnyOf(key, DesignSettings::theme, DesignSettings::reducedEffects, DesignSettings::textScale,
                    CoreSettings::simpleMode))
            emit changed();
    });
}

QString DesignSettingsSection::theme() const
{
    return DesignSettings::theme.get();
}

bool DesignSettingsSection::reducedEffects() const
{
    return DesignSettings::reducedEffects.get();
}

double DesignSettingsSection::textScale() const
{
    return DesignSettings::textScale.get();
}

bool DesignSettingsSection::simpleMode() const
{
    return CoreSettings::simpleMode.get();
}

void DesignSettingsSection::setTheme(const QString &raw)
{
    DesignSettings::theme.set(raw);
}

void DesignSettingsSection::setReducedEffects(bool on)
{
    DesignSettings::reducedEffects.set(on);
}

void DesignSettingsSection::setTextScale(double value)
{
    DesignSettings::textScale.set(value);
}

void DesignSettingsSection::setSimpleMode(bool on)
{
    CoreSettings::simpleMode.set(on);
}

#include "moc_DesignSettingsSection.cpp"
