#pragma once

class CommandRegistry;
class Contributions;

// The capture studio's page and its service.
void registerCapture(Contributions &contributions);
// The region capture ("a.capture"): the hotkey, the palette, the menu and
// the notch start it on the shared studio.
void registerCaptureCommands(CommandRegistry &registry);
