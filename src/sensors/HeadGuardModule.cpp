/*
 * Registers the head guard's page, with search words in both languages, and the service behind it.
 */
#include "sensors/HeadGuardModule.h"

#include "foundation/Contributions.h"
#include "sensors/HeadGuardService.h"

void registerHeadGuard(Contributions &contributions)
{
    contributions.addPage({
        .id = QStringLiteral("headGuard"),
        .view = QStringLiteral("qrc:/Vesk/Sensors/qml/pages/HeadGuard.qml"),
        .toolboxZh = QString::fromUtf8("戴 AirPods 转头自动模糊，塌腰提醒坐直"),
        .toolboxEn = QString::fromUtf8("Blur when you turn away, nudge when you slouch"),
        .searchWords =
            Contributions::words({"防窥", "偷看", "隐私", "转头", "耳机", "模糊", "坐姿", "驼背", "塌腰", "颈椎",
                                  "airpods", "privacy", "head", "blur", "peek", "posture", "slouch"}),
    });
    // The gate names no setting; HeadGuard::start checks the blur and posture switches itself.
    contributions.addService<HeadGuardService>(2, ServiceGate::notInSafeMode());
}
