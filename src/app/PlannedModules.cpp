#include "app/PlannedModules.h"
#include "monitor/MenuBarSettings.h"

#include "app/PlannedServices.h"
#include "foundation/Contributions.h"

void registerPlanned(Contributions &contributions)
{
    contributions.addPage({
        .id = QStringLiteral("openFixer"),
        .toolboxZh = QString::fromUtf8("软件提示已损坏、解压乱码或解不开"),
        .toolboxEn = QString::fromUtf8("Apps that say damaged, archives that won't extract"),
        .searchWords = Contributions::words({"已损坏", "损坏", "打不开", "无法打开", "无法验证", "开发者", "解压",
                                             "乱码", "压缩包", "zip", "rar", "7z", "damaged", "unidentified",
                                             "gatekeeper", "quarantine", "unzip", "extract"}),
    });
    contributions.addPage({
        .id = QStringLiteral("screenshots"),
        .toolboxZh = QString::fromUtf8("截图、标注和贴图"),
        .toolboxEn = QString::fromUtf8("Capture, annotate and pin"),
        .searchWords = Contributions::words({"截图", "贴图", "capture", "screenshot", "annotate"}),
    });
    contributions.addPage({
        .id = QStringLiteral("clipboard"),
        .toolboxZh = QString::fromUtf8("查找复制过的内容"),
        .toolboxEn = QString::fromUtf8("Find copied items"),
        .searchWords = Contributions::words({"剪贴板", "clipboard", "copy", "paste", "复制", "粘贴"}),
    });
    contributions.addPage({
        .id = QStringLiteral("lidDepth"),
        .toolboxZh = QString::fromUtf8("合上屏幕时画面向后倒"),
        .toolboxEn = QString::fromUtf8("Screen leans back as the lid closes"),
        .searchWords =
            Contributions::words({"合盖", "屏幕", "景深", "模糊", "特效", "lid", "depth", "duo", "blur", "effect"}),
    });
    contributions.addPage({
        .id = QStringLiteral("headGuard"),
        .toolboxZh = QString::fromUtf8("戴 AirPods 转头自动模糊，塌腰提醒坐直"),
        .toolboxEn = QString::fromUtf8("Blur when you turn away, nudge when you slouch"),
        .searchWords =
            Contributions::words({"防窥", "偷看", "隐私", "转头", "耳机", "模糊", "坐姿", "驼背", "塌腰", "颈椎",
                                  "airpods", "privacy", "head", "blur", "peek", "posture", "slouch"}),
    });
    contributions.addPage({
        .id = QStringLiteral("menuBarIcons"),
        .toolboxZh = QString::fromUtf8("整理菜单栏图标"),
        .toolboxEn = QString::fromUtf8("Organize menu bar icons"),
        .searchWords = Contributions::words({"菜单栏", "menu bar"}),
    });

    // A section of the settings page whose feature is not built yet: the
    // desktop widgets' row stays disabled.
    contributions.addSettingsSection({
        .place = QStringLiteral("menuBar"),
        .order = 30,
        .view = QStringLiteral("qrc:/Vesk/App/qml/SettingsDesktop.qml"),
    });

    const ServiceGate notInSafeMode = ServiceGate::notInSafeMode();
    contributions.addService<StatusBarService>(1, {&MenuBarSettings::menuBarEnabled, false});
    contributions.addService<ClipboardHistoryService>(2, {});
    contributions.addService<WindowSnapService>(2, notInSafeMode);
    contributions.addService<LidDepthService>(2, notInSafeMode);
    contributions.addService<HeadGuardService>(2, notInSafeMode);
    contributions.addService<MenuBarManagerService>(2, {});
    contributions.addService<DesktopWidgetsService>(2, {});
    contributions.addService<FileWorkbenchService>(3, {});
    contributions.addService<CaptureStudioService>(3, {});
    contributions.addService<ChangeGuardService>(3, {});
    contributions.addService<AgendaService>(3, {});
}
