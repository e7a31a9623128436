#include "app/AppNotchActionHost.h"

#include "app/Navigation.h"
#include "app/WindowState.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/JunkModel.h"
#include "foundation/CommandRegistry.h"
#include "organizer/FolderOrganizer.h"
#include "organizer/ScreenshotAutoVesk.h"
#include "overview/CheckupModel.h"
#include "tools/ClipboardHistory.h"
#include "tools/FileWorkbench.h"
#include "tools/QuickTool.h"
#include "tools/QuickToolsModel.h"

#include <QFuture>

AppNotchActionHost &AppNotchActionHost::shared()
{
    static AppNotchActionHost *host = new AppNotchActionHost;
    return *host;
}

AppNotchActionHost::AppNotchActionHost()
{
    connect(&QuickToolsModel::shared(), &QuickToolsModel::onChanged, this, &NotchActionHost::quickToolsChanged);
}

QFuture<void> AppNotchActionHost::quickClean()
{
    return CleaningPages::shared().junk()->quickClean();
}

void AppNotchActionHost::showRelease()
{
    WindowState::shared().showMainWindow();
    WindowState::shared().setShowRelease(true);
}

void AppNotchActionHost::showMainWindow()
{
    WindowState::shared().showMainWindow();
}

void AppNotchActionHost::openPage(const QString &page)
{
    Navigation::shared().navigate(page);
    WindowState::shared().showMainWindow();
}

QFuture<void> AppNotchActionHost::runCheckup()
{
    return CheckupModel::shared().run();
}

QFuture<void> AppNotchActionHost::captureRegion()
{
    // The capture command has no work in this build: it runs as nothing.
    CommandRegistry::shared().run(QStringLiteral("a.capture"));
    return QtFuture::makeReadyFuture();
}

void AppNotchActionHost::toggleClipboardPanel()
{
    ClipboardHistory::shared().togglePanel();
}

void AppNotchActionHost::toggleQuickTool(const QString &tool)
{
    if (const std::optional<QuickTool::Tool> known = QuickTool::fromRawValue(tool))
        QuickToolsModel::shared().toggle(*known);
}

bool AppNotchActionHost::isQuickToolOn(const QString &tool) const
{
    const std::optional<QuickTool::Tool> known = QuickTool::fromRawValue(tool);
    return known && QuickToolsModel::shared().isOn(*known);
}

void AppNotchActionHost::refreshQuickTools()
{
    QuickToolsModel::shared().refresh();
}

QFuture<int> AppNotchActionHost::fileScreenshots()
{
    return ScreenshotAutoVesk::fileNow(FolderOrganizer::shared());
}

void AppNotchActionHost::processInWorkbench(const QList<QUrl> &urls)
{
    FileWorkbench::shared().addInputs(urls);
    openPage(QStringLiteral("workbench"));
}
