/*
 * Registers the lid depth page, with its Chinese and English toolbox texts and bilingual search
 * words, and the service behind the effect, which is gated to stay out of safe mode.
 */
#include "sensors/LidDepthModule.h"

#include "foundation/Contributions.h"
#include "sensors/LidDepthService.h"

void registerLidDepth(Contributions &contributions)
{
    contributions.addPage({
        .id = QStringLiteral("lidDepth"),
        .view = QStringLiteral("qrc:/Vesk/Sensors/qml/pages/LidDepthEffect.qml"),
        .toolboxZh = QString::fromUtf8("合上屏幕时画面向后倒"),
        .toolboxEn = QString::fromUtf8("Screen leans back as the lid closes"),
        .searchWords =
            Contributions::words({"合盖", "屏幕", "景深", "模糊", "特效", "lid", "depth", "duo", "blur", "effect"}),
    });
    contributions.addService<LidDepthService>(2, ServiceGate::notInSafeMode());
}
