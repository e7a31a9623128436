#include "app/PlannedModules.h"

#include "app/PlannedServices.h"
#include "foundation/Contributions.h"

void registerPlanned(Contributions &contributions)
{
    contributions.addPage({
        .id = QStringLiteral("screenshots"),
        .toolboxZh = QString::fromUtf8("截图、标注和贴图"),
        .toolboxEn = QString::fromUtf8("Capture, annotate and pin"),
        .searchWords = Contributions::words({"截图", "贴图", "capture", "screenshot", "annotate"}),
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

    const ServiceGate notInSafeMode = ServiceGate::notInSafeMode();
    contributions.addService<LidDepthService>(2, notInSafeMode);
    contributions.addService<HeadGuardService>(2, notInSafeMode);
    contributions.addService<MenuBarManagerService>(2, {});
    contributions.addService<CaptureStudioService>(3, {});
}
