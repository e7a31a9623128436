#include "widgets/DesktopWidgetService.h"

#include "widgets/DesktopWidgetController.h"
#include "widgets/WidgetGallery.h"

QString DesktopWidgetService::name() const
{
    return QStringLiteral("DesktopWidgetController");
}

void DesktopWidgetService::start()
{
    m_started = true;
    DesktopWidgetController::shared().start();
    // Made now so that it answers the widgets' menus and the settings page.
    WidgetGallery::shared();
}

void DesktopWidgetService::stop()
{
    // The controller is made on first use: a run that never started the
    // widgets has nothing to close.
    if (m_started)
        DesktopWidgetController::shared().closeAll();
}
