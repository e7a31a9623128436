// What the settings' own-energy section lists as working in the background:
// the switches on, less what safe mode keeps off.
#include "app/AppResidentFeatures.h"
#include "care/CareSettings.h"
#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"
#include "notch/NotchSettings.h"
#include "security/SecuritySettings.h"
#include "tools/ToolsSettings.h"

#include <gtest/gtest.h>

TEST(ResidentFeatures, TheSwitchesOnLessWhatSafeModeKeepsOff)
{
    Defaults::useMemoryBackend();
    CoreSettings::language.set(QStringLiteral("en"));
    EXPECT_EQ(appResidentFeatures(), (QStringList{"Notch panel", "Change alerts", "Battery reminders"}));

    ToolsSettings::clipboardEnabled.set(true);
    ToolsSettings::windowSnapEnabled.set(true);
    EXPECT_EQ(appResidentFeatures(), (QStringList{"Notch panel", "Clipboard history", "Window snapping",
                                                  "Change alerts", "Battery reminders"}));

    CoreSettings::safeMode.set(true);
    NotchSettings::notchEnabled.set(true);
    SecuritySettings::changeGuardEnabled.set(false);
    CareSettings::batteryCareReminders.set(false);
    EXPECT_EQ(appResidentFeatures(), QStringList{"Clipboard history"});
    Defaults::useMemoryBackend();
}
