#pragma once

#include "foundation/Setting.h"

#include <QStringList>

// The preferences of system care: battery reminders and the AI services the
// maintenance page checks.
namespace CareSettings {

// Whether to remind the user to unplug after long hours at full charge.
inline const Setting<bool> batteryCareReminders{"batteryCareReminders", true};
// The hours at full charge on external power before the reminder.
inline const Setting<int> batteryCareFullHours{"batteryCareFullHours", 3};

// The AI services whose reachability the maintenance page checks, by the
// base address of each (HTTPS; plain HTTP only for a server on this machine).
inline const Setting<QStringList> aiServiceBases{"aiServiceBases",
                                                 {QStringLiteral("https://api.openai.com"),
                                                  QStringLiteral("https://api.anthropic.com"),
                                                  QStringLiteral("https://generativelanguage.googleapis.com")}};

} // namespace CareSettings
