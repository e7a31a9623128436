/*
 * Carries out the actions offered in the notch by passing each one to the shared object that owns
 * the work. Most methods forward a call or its future; region capture instead turns a signal into
 * a future. Quick tools arrive as strings and are converted before use, and their model's changes
 * are passed on through the host's own signal.
 */
#include "app/AppNotchActionHost.h"

#include "app/Navigation.h"
#include "app/WindowState.h"
#include "capture/CaptureStudio.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/JunkModel.h"
#include "organizer/FolderOrganizer.h"
#include "organizer/ScreenshotAutoVesk.h"
#include "overview/CheckupModel.h"
#include "tools/ClipboardHistory.h"
#include "tools/FileWorkbench.h"
#include "tools/QuickTool.h"
#include "tools/QuickToolsModel.h"

#include <QFuture>
#include <QPromise>
#include <memory>

AppNotchActionHost &AppNotchActionHost::shared()
{
    // Allocated once and never deleted, so the host stays usable while other statics are torn down
    // at exit.
    static AppNotchActionHost *host = new AppNotchActionHost;
    return *host;
}

AppNotchActionHost::AppNotchActionHost()
{
    // Signal to signal: listeners of the base class hear quick tool changes without knowing the
    // model.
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
    // Ready once the capture studio says the selection ended, whatever its
    // outcome; at once when it did not start one.
    CaptureStudio &studio = CaptureStudio::shared();
    // Shared because the handler below must be copyable and QPromise can only be moved.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> done = promise->future();
    // Holds the connection so that the handler can drop itself after the first end; otherwise the
    // next capture would finish the same promise again.
    auto ended = std::make_shared<QMetaObject::Connection>();
    *ended = connect(&studio, &CaptureStudio::captureEnded, this, [promise, ended] {
        QObject::disconnect(*ended);
        promise->finish();
    });
    studio.captureRegion();
    // A selection that ended during the call has already finished the promise. If none is running
    // and no end was signalled, the future is completed here, and the handler is removed so that a
    // later capture cannot reach it.
    if (!studio.capturing() && !done.isFinished()) {
        QObject::disconnect(*ended);
        promise->finish();
    }
    return done;
}

void AppNotchActionHost::toggleClipboardPanel()
{
    ClipboardHistory::shared().togglePanel();
}

void AppNotchActionHost::toggleQuickTool(const QString &tool)
{
    // A name that matches no tool is ignored here, and isQuickToolOn() answers false for it.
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

QFuture<std::pair<int, QString>> AppNotchActionHost::fileScreenshots()
{
    return ScreenshotAutoVesk::fileNowExplained(FolderOrganizer::shared());
}

void AppNotchActionHost::processInWorkbench(const QList<QUrl> &urls)
{
    FileWorkbench::shared().addInputs(urls);
    openPage(QStringLiteral("workbench"));
}

#include "moc_AppNotchActionHost.cpp"
