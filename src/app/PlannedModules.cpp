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
        .id = QStringLiteral("menuBarIcons"),
        .toolboxZh = QString::fromUtf8("整理菜单栏图标"),
        .toolboxEn = QString::fromUtf8("Organize menu bar icons"),
        .searchWords = Contributions::words({"菜单栏", "menu bar"}),
    });

    contributions.addService<MenuBarManagerService>(2, {});
    contributions.addService<CaptureStudioService>(3, {});
    contributions.addService<AgendaService>(3, {});
}
