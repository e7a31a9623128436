#include "security/SecurityModule.h"
#include "security/SecuritySettings.h"

#include "foundation/Contributions.h"
#include "security/AppWatcherService.h"
#include "security/LeftoverAlertsSection.h"

void registerSecurity(Contributions &contributions)
{
    contributions.addPage({
        .id = QStringLiteral("security"),
        .toolboxZh = QString::fromUtf8("启动项、广告软件、系统设置，留意异常变化"),
        .toolboxEn = QString::fromUtf8("Launch items, adware and settings; watch for changes"),
        .searchWords = Contributions::words({"启动项", "安全", "提醒", "广告", "病毒", "弹窗", "劫持", "security",
                                             "startup", "alert", "adware", "malware"}),
    });
    contributions.addService<AppWatcherService>(3, ServiceGate{&SecuritySettings::watchUninstalls, true});
    // A row of the alerts group that the cleaning module draws.
    contributions.addSettingsSection({
        .place = QStringLiteral("automation.alerts"),
        .order = 10,
        .view = QStringLiteral("qrc:/Vesk/Security/qml/LeftoverAlertsRow.qml"),
        .makeModel = [](QObject *parent) -> QObject * { return new LeftoverAlertsSection(parent); },
    });
}
