#pragma once

class CommandRegistry;

// The notch panel's commands: fold or unfold it ("notch.toggle", also the
// global shortcut), unfold it ("a.notch") and open its file shelf ("a.shelf").
void registerNotchCommands(CommandRegistry &registry);
