/*
 * Builds the list of background features from the current switches, each as a label in the chosen
 * language. The settings are read again on each call, so a caller sees changes only by asking
 * again.
 */
#include "app/AppResidentFeatures.h"

#include "care/CareSettings.h"
#include "foundation/CoreSettings.h"
#include "foundation/Lang.h"
#include "notch/NotchSettings.h"
#include "security/SecuritySettings.h"
#include "tools/ToolsSettings.h"
#include "widgets/DesktopWidgetController.h"

QStringList appResidentFeatures()
{
    return appResidentFeaturesWith(DesktopWidgetController::shared().configs().size());
}

QStringList appResidentFeaturesWith(qsizetype widgets)
{
    // Safe mode drops only the notch panel and window snapping; the other entries depend on their
    // own switch or count. With safe mode on and 2 widgets, the widget entry still appears.
    const bool safe = CoreSettings::safeMode.get();
    QStringList features;
    if (NotchSettings::notchEnabled.get() && !safe)
        features << Lang::pick("刘海面板", "Notch panel");
    if (ToolsSettings::clipboardEnabled.get())
        features << Lang::pick("剪贴板历史", "Clipboard history");
    if (ToolsSettings::windowSnapEnabled.get() && !safe)
        features << Lang::pick("窗口分屏", "Window snapping");
    if (SecuritySettings::changeGuardEnabled.get())
        features << Lang::pick("异动提醒", "Change alerts");
    if (CareSettings::batteryCareReminders.get())
        features << Lang::pick("电池提醒", "Battery reminders");
    if (widgets > 0)
        features << Lang::counted(widgets, "%1 个桌面小组件", "%1 desktop widget", "%1 desktop widgets");
    return features;
}
