/*
 * Passes the tools page's clicks to the shared NotchActionHost. Two things come back: changes of
 * the quick tools, as a rising version number, and the outcome of filing screenshots, as a toast
 * the controller peeks.
 */
#include "notch/NotchToolsActions.h"

#include "foundation/Lang.h"
#include "foundation/NotchActionHost.h"
#include "notch/NotchController.h"

#include <QPointer>

NotchToolsActions::NotchToolsActions(QObject *parent)
    : QObject(parent)
{
    connect(&NotchActionHost::shared(), &NotchActionHost::quickToolsChanged, this, [this] {
        ++m_version;
        emit versionChanged();
    });
}

// The unnamed number is not used here. A QML binding passes version in it, so a new version runs
// the call again.
bool NotchToolsActions::isOn(const QString &tool, int) const
{
    return NotchActionHost::shared().isQuickToolOn(tool);
}

void NotchToolsActions::refresh()
{
    NotchActionHost::shared().refreshQuickTools();
}

void NotchToolsActions::ask()
{
    NotchActionHost::shared().openPage(QStringLiteral("assistant"));
}

void NotchToolsActions::openApp()
{
    NotchActionHost::shared().showMainWindow();
}

void NotchToolsActions::toggleClipboard()
{
    NotchActionHost::shared().toggleClipboardPanel();
}

void NotchToolsActions::fileScreenshots()
{
    // With this object as context, the continuation runs in its thread and is dropped if the
    // object is destroyed first.
    NotchActionHost::shared().fileScreenshots().then(this, [](const std::pair<int, QString> &outcome) {
        NotchController::shared().peek(screenshotsToast(outcome.first, outcome.second), 3);
    });
}

Toast NotchToolsActions::screenshotsToast(int count, const QString &failure)
{
    Toast toast;
    // A refusal or a failure is no "nothing to file": the screenshots may
    // all still be on the desktop.
    if (count < 1 && !failure.isEmpty()) {
        toast.symbol = QStringLiteral("exclamationmark.triangle.fill");
        // Captured by value, so the closure does not depend on the caller's string.
        toast.compose([failure] {
            return std::pair{Lang::pick("截图没能收好", "Couldn't file the screenshots"), failure};
        });
        return toast;
    }
    // A count of 1 or more lands here even with a failure text.
    toast.symbol = QStringLiteral("checkmark.circle.fill");
    toast.compose([count] {
        return std::pair{count < 1
                             ? Lang::pick("桌面没有要收的截图", "No screenshots to file")
                             : Lang::counted(count, "收好了 %1 张截图", "Filed %1 screenshot", "Filed %1 screenshots"),
                         QString()};
    });
    return toast;
}

#include "moc_NotchToolsActions.cpp"
