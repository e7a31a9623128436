/*
 * Ties the global shortcuts to the command registry: start() registers them, and each press
 * reported by the shared hot keys goes through perform().
 */
#include "app/HotkeysService.h"

#include "foundation/CommandRegistry.h"
#include "foundation/Hotkeys.h"

HotkeysService::HotkeysService()
    : HotkeysService(CommandRegistry::shared())
{
}

HotkeysService::HotkeysService(const CommandRegistry &commands)
    : m_commands(commands)
{
}

void HotkeysService::start()
{
    Hotkeys &hotkeys = Hotkeys::shared();
    // Without this guard a second start() would connect again and one press would run its command
    // twice.
    if (!m_connected) {
        m_connected = true;
        QObject::connect(&hotkeys, &Hotkeys::actionPressed, &hotkeys, [this](HotkeyAction action) { perform(action); });
    }
    hotkeys.installHandler();
    hotkeys.registerAll();
}

void HotkeysService::perform(HotkeyAction action)
{
    if (const Command *command = m_commands.forHotkey(action))
        command->run();
}
