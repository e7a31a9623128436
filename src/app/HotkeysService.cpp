#include "app/HotkeysService.h"

#include "app/PlannedDesktopTools.h"
#include "app/UrlRouter.h"
#include "app/WindowState.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/JunkModel.h"
#include "foundation/Hotkeys.h"

void HotkeysService::start()
{
    Hotkeys &hotkeys = Hotkeys::shared();
    if (!m_connected) {
        m_connected = true;
        QObject::connect(&hotkeys, &Hotkeys::actionPressed, &hotkeys, [this](HotkeyAction action) { perform(action); });
    }
    hotkeys.installHandler();
    hotkeys.registerAll();
}

void HotkeysService::perform(HotkeyAction action)
{
    WindowState &window = WindowState::shared();
    switch (action) {
    case HotkeyAction::openVesk:
        window.showMainWindow();
        break;
    case HotkeyAction::palette:
        window.showMainWindow();
        window.setPaletteOpen(true);
        break;
    case HotkeyAction::clipboard:
        PlannedDesktopTools::toggleClipboardPanel();
        break;
    case HotkeyAction::quickClean:
        CleaningPages::shared().junk()->quickClean();
        break;
    case HotkeyAction::release:
        window.showMainWindow();
        window.setShowRelease(true);
        break;
    case HotkeyAction::notch:
        if (m_router)
            m_router->route(QStringLiteral("vesk://notch"));
        break;
    case HotkeyAction::cleanKeyboard:
        PlannedDesktopTools::startKeyboardCleaning();
        break;
    case HotkeyAction::lockScreen:
        PlannedDesktopTools::lockScreen();
        break;
    case HotkeyAction::captureRegion:
        PlannedDesktopTools::captureRegion();
        break;
    }
}
