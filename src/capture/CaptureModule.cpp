/*
 * Registers the screenshots page, the studio's service and the region capture command with the
 * program's registries. Nothing here touches the studio until the command runs.
 */
#include "capture/CaptureModule.h"

#include "capture/CaptureStudio.h"
#include "capture/CaptureStudioService.h"
#include "foundation/CommandRegistry.h"
#include "foundation/Contributions.h"

void registerCapture(Contributions &contributions)
{
    contributions.addPage({
        .id = QStringLiteral("screenshots"),
        .view = QStringLiteral("qrc:/Vesk/Capture/qml/pages/ScreenshotsPage.qml"),
        .toolboxZh = QString::fromUtf8("截图、标注和贴图"),
        .toolboxEn = QString::fromUtf8("Capture, annotate and pin"),
        .searchWords = Contributions::words({"截图", "贴图", "capture", "screenshot", "annotate"}),
    });
    contributions.addService<CaptureStudioService>(3, {});
}

void registerCaptureCommands(CommandRegistry &registry)
{
    // The lambda looks up the shared studio when it is called, so registering the command does not
    // create the studio or load its records.
    registry.add({QStringLiteral("a.capture"), QStringLiteral("截取区域"), QStringLiteral("Capture Region"),
                  QStringLiteral("viewfinder"), HotkeyAction::captureRegion,
                  [](const QVariant &) { CaptureStudio::shared().captureRegion(); }});
}
