#pragma once

#include "foundation/Defaults.h"

#include <QStringList>

// The preference readers and writers of the settings page that other parts
// use too (flag and whitelist sit with Defaults). Each reader gives its
// default when the key is unset or holds a value of another type.
namespace Prefs {
// "diskAlertEnabled" and "onDeviceModel", by the rule of `flag`.
bool diskAlertEnabled();
bool onDeviceModel();
// "autoCleanDays": 7 unless an integer is stored.
int autoCleanDays();
// "autoCleanCategories": the stored junk category ids, or userCache, logs,
// crash, browser and temp when none are stored. A stored empty list stays
// empty (the scheduled clean-up then cleans nothing).
QStringList autoCleanCategories();
// Store the list as given.
void setWhitelist(const QStringList &paths);
void setAutoCleanCategories(const QStringList &ids);
} // namespace Prefs
