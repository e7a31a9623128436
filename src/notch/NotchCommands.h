#pragma once

#include <functional>

class CommandRegistry;
struct Toast;

// The notch panel's commands: fold or unfold it ("notch.toggle", also the
// global shortcut), unfold it ("a.notch") and open its file shelf ("a.shelf").
// While the panel cannot open (the notch is switched off, or safe mode
// pauses it) each says so through `showToast`, naming the setting to change.
void registerNotchCommands(CommandRegistry &registry, std::function<void(const Toast &)> showToast);
