/*
 * Keeps no copy of the mode: simple() reads the stored preference, and that preference's change
 * callback emits simpleChanged, so choose() emits nothing itself.
 */
#include "app/UsageMode.h"

#include "app/AppSettings.h"
#include "design/DesignSettings.h"
#include "foundation/CoreSettings.h"

UsageMode::UsageMode(QObject *parent)
    : QObject(parent)
{
    CoreSettings::simpleMode.onChanged(this, [this] { emit simpleChanged(); });
}

bool UsageMode::simple() const
{
    return CoreSettings::simpleMode.get();
}

void UsageMode::choose(bool simple)
{
    CoreSettings::simpleMode.set(simple);
    DesignSettings::textScale.set(simple ? 1.15 : 1.0);
}

#include "moc_UsageMode.cpp"
