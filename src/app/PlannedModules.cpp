#include "app/PlannedModules.h"

#include "app/PlannedServices.h"
#include "foundation/Contributions.h"

void registerPlanned(Contributions &contributions)
{
    contributions.addPage({
        .id = QStringLiteral("lidDepth"),
        .toolboxZh = QString::fromUtf8("合上屏幕时画面向后倒"),
        .toolboxEn = QString::fromUtf8("Screen leans back as the lid closes"),
        .searchWords =
            Contributions::words({"合盖", "屏幕", "景深", "模糊", "特效", "lid", "depth", "duo", "blur", "effect"}),
    });

    const ServiceGate notInSafeMode = ServiceGate::notInSafeMode();
    contributions.addService<LidDepthService>(2, notInSafeMode);
    contributions.addService<AgendaService>(3, {});
}
