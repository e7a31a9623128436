/*
 * Hands the program two toolbox pages, two services and one settings row, all through the one
 * Contributions object passed in. Pages are described by data alone, services by type with a gate
 * that ties them to a setting, and the row by a QML view plus a factory for its model.
 */
#include "security/SecurityModule.h"
#include "security/SecuritySettings.h"

#include "foundation/Contributions.h"
#include "security/AppWatcherService.h"
#include "security/ChangeGuardService.h"
#include "security/LeftoverAlertsSection.h"

void registerSecurity(Contributions &contributions)
{
    contributions.addPage({
        .id = QStringLiteral("security"),
        .view = QStringLiteral("qrc:/Vesk/Security/qml/pages/SecurityPage.qml"),
        .toolboxZh = QString::fromUtf8("启动项、广告软件、系统设置，留意异常变化"),
        .toolboxEn = QString::fromUtf8("Launch items, adware and settings; watch for changes"),
        .searchWords = Contributions::words({"启动项", "安全", "提醒", "广告", "病毒", "弹窗", "劫持", "security",
                                             "startup", "alert", "adware", "malware"}),
    });
    // The search words name symptoms and archive types in both languages, so typing what went
    // wrong can lead here without knowing the page's name.
    contributions.addPage({
        .id = QStringLiteral("openFixer"),
        .view = QStringLiteral("qrc:/Vesk/Security/qml/pages/OpenFixerPage.qml"),
        .toolboxZh = QString::fromUtf8("软件提示已损坏、解压乱码或解不开"),
        .toolboxEn = QString::fromUtf8("Apps that say damaged, archives that won't extract"),
        .searchWords = Contributions::words({"已损坏", "损坏", "打不开", "无法打开", "无法验证", "开发者", "解压",
                                             "乱码", "压缩包", "zip", "rar", "7z", "damaged", "unidentified",
                                             "gatekeeper", "quarantine", "unzip", "extract"}),
    });
    // The change guard's switch is its own; safe mode does not stop it.
    contributions.addService<ChangeGuardService>(3, ServiceGate{&SecuritySettings::changeGuardEnabled, false});
    // True here makes safe mode hold this service back as well, on top of its own setting.
    contributions.addService<AppWatcherService>(3, ServiceGate{&SecuritySettings::watchUninstalls, true});
    // A row of the alerts group that the cleaning module draws.
    contributions.addSettingsSection({
        .place = QStringLiteral("automation.alerts"),
        .order = 10,
        .view = QStringLiteral("qrc:/Vesk/Security/qml/LeftoverAlertsRow.qml"),
        .makeModel = [](QObject *parent) -> QObject * { return new LeftoverAlertsSection(parent); },
    });
}
