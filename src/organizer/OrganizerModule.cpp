/*
 * Adds to the given contributions a page, with its QML view, toolbox text in Chinese and English
 * and search words, and the service that starts and stops the screenshot loop.
 */
#include "organizer/OrganizerModule.h"

#include "foundation/Contributions.h"
#include "organizer/ScreenshotAutoVeskService.h"

void registerOrganizer(Contributions &contributions)
{
    contributions.addPage({
        .id = QStringLiteral("desktopVesk"),
        .view = QStringLiteral("qrc:/Vesk/Organizer/qml/pages/DesktopVeskPage.qml"),
        .toolboxZh = QString::fromUtf8("截图和桌面杂物自动归档，随时可撤销"),
        .toolboxEn = QString::fromUtf8("File screenshots and clutter away, undo anytime"),
        .searchWords = Contributions::words({"桌面", "截图", "收纳", "desktop", "screenshot"}),
    });
    contributions.addService<ScreenshotAutoVeskService>(4, {});
}
