#include "app/UsageMode.h"

#include "app/AppSettings.h"
#include "design/DesignSettings.h"

UsageMode::UsageMode(QObject *parent)
    : QObject(parent)
{
    AppSettings::simpleMode.onChanged(this, [this] { emit simpleChanged(); });
}

bool UsageMode::simple() const
{
    return AppSettings::simpleMode.get();
}

void UsageMode::choose(bool simple)
{
    AppSettings::simpleMode.set(simple);
    DesignSettings::textScale.set(simple ? 1.15 : 1.0);
}
