#pragma once

#include "foundation/Setting.h"

// The scheduled clean-up and the junk scan's own marks.
namespace CleaningSettings {

inline const Setting<bool> autoCleanEnabled{"autoCleanEnabled", false};
// Days between two scheduled clean-ups.
inline const Setting<int> autoCleanDays{"autoCleanDays", 7};
// The junk category ids a scheduled clean-up cleans. A stored empty list
// stays empty (the scheduled clean-up then cleans nothing).
inline const Setting<QStringList> autoCleanCategories{"autoCleanCategories",
                                                      {QStringLiteral("userCache"), QStringLiteral("logs"),
                                                       QStringLiteral("crash"), QStringLiteral("browser"),
                                                       QStringLiteral("temp")}};
// When the last scheduled clean-up ran.
inline const Setting<QDateTime> lastAutoClean{"lastAutoClean", {}};
// The low-disk alert's switch; the application raises the alert.
inline const Setting<bool> diskAlertEnabled{"diskAlertEnabled", true};

// When the junk scan last finished.
inline const Setting<QDateTime> lastJunkScan{"lastJunkScan", {}};

} // namespace CleaningSettings
