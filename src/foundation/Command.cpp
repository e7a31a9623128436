/*
 * Resolves a command's title and default shortcut on each call, and runs its work if it has any.
 */
#include "foundation/Command.h"

#include "foundation/Hotkeys.h"
#include "foundation/Lang.h"

QString Command::title() const
{
    return Lang::pick(titleZh, titleEn);
}

std::optional<KeyCombo> Command::defaultShortcut() const
{
    if (!hotkey)
        return std::nullopt;
    const Hotkeys::Bindings &defaults = Hotkeys::defaults();
    // An action absent from the default bindings gives none, just like a command without a hotkey.
    const auto found = defaults.constFind(HotkeyAction::Value(*hotkey));
    if (found == defaults.constEnd())
        return std::nullopt;
    return *found;
}

void Command::run(const QVariant &argument) const
{
    if (invoke)
        invoke(argument);
}
