#pragma once

#include "foundation/HotkeyAction.h"
#include "foundation/KeyCombo.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// One thing the user can ask the program to do, by whatever way they ask: a
// global shortcut, an outside URL, the quick search, the file manager's menu.
// The module that owns the work fills it in; the ways of asking find it by
// `id`. `argument` carries what a request names (a folder, an application,
// a page), empty when there is none.
struct Command
{
    using Invoke = std::function<void(const QVariant &argument)>;

    QString id;
    QString titleZh;
    QString titleEn;
    // Symbol name of the command's icon; empty when it shows none.
    QString symbol;
    // The global-shortcut action that runs this command, where there is one.
    std::optional<HotkeyAction> hotkey;
    Invoke invoke;

    // The title in the language of the moment.
    QString title() const;
    // The shortcut the program binds to `hotkey` until the user records
    // another; none for commands without one.
    std::optional<KeyCombo> defaultShortcut() const;
    // Runs the command (main thread); a command without work does nothing.
    void run(const QVariant &argument = QVariant()) const;
};
