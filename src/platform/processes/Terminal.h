#pragma once

#include <QString>
#include <functional>

namespace platform {

// Opens a terminal window in `folder`. `application` is the terminal the
// caller chose by its logical bundle path ("/System/Applications/Utilities/
// Terminal.app", "/Applications/iTerm.app"); this host has neither and starts
// its default terminal (x-terminal-emulator) with the folder as working
// directory. The folder never becomes part of a command string. Nothing is
// reported back.
void openTerminal(const QString &folder, const QString &application);

// Tests see (folder, application) instead of a terminal window; pass an empty
// function to return to the desktop.
void setTerminalHandler(std::function<void(const QString &folder, const QString &application)> handler);

} // namespace platform
