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
    NotchActionHost::shared().fileScreenshots().then(
        this, [](int count) { NotchController::shared().peek(screenshotsToast(count), 3); });
}

Toast NotchToolsActions::screenshotsToast(int count)
{
    Toast toast;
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
