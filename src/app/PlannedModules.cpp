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

    contributions.addService<CaptureStudioService>(3, {});
    contributions.addService<AgendaService>(3, {});
}
