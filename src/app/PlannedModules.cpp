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

    const ServiceGate notInSafeMode = ServiceGate::notInSafeMode();
    contributions.addService<LidDepthService>(2, notInSafeMode);
    contributions.addService<CaptureStudioService>(3, {});
}
