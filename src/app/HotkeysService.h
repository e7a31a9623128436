#pragma once

#include "foundation/HotkeyAction.h"
#include "foundation/Service.h"

class CommandRegistry;

// Global shortcuts in the service list: at launch the shared hot keys
// install their handler, register every binding, and each press runs the
// command bound to its action.
class HotkeysService final : public Service
{
public:
    // The program's commands by default; `commands` must outlive the service.
    HotkeysService();
    explicit HotkeysService(const CommandRegistry &commands);

    QString name() const override { return QStringLiteral("Hotkeys"); }
    void start() override;
    void stop() override {}

    // Runs the command bound to `action` (main thread); nothing when no
    // command is.
    void perform(HotkeyAction action);

private:
    const CommandRegistry &m_commands;
    bool m_connected = false;
};
