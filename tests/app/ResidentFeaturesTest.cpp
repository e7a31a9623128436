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

// The list names each feature as its page and switch do, and counts the
// desktop widgets in the language's own way.
TEST(ResidentFeatures, NamesAndCountsReadInEachLanguage)
{
    Defaults::useMemoryBackend();
    ToolsSettings::windowSnapEnabled.set(true);
    NotchSettings::notchEnabled.set(false);
    SecuritySettings::changeGuardEnabled.set(false);
    CareSettings::batteryCareReminders.set(false);
    struct Row
    {
        const char *language;
        qsizetype widgets;
        QStringList features;
    };
    const Row rows[] = {
        {"en", 1, {"Window snapping", "1 desktop widget"}},
        {"en", 2, {"Window snapping", "2 desktop widgets"}},
        {"zh", 1, {"窗口分屏", "1 个桌面小组件"}},
    };
    for (const Row &row : rows) {
        CoreSettings::language.set(QString::fromLatin1(row.language));
        EXPECT_EQ(appResidentFeaturesWith(row.widgets), row.features) << row.language << " " << row.widgets;
    }
    Defaults::useMemoryBackend();
}
