#pragma once

#include <QtGlobal>
#include <optional>

namespace platform {

// The X11 keysym of the key with a macOS virtual key code (letters, digits,
// punctuation of the US layout, Return, Tab, Space, Delete, Escape, the
// function keys F1 to F20, the arrows and the navigation keys); none for
// other codes.
std::optional<quint32> keysymForMacKeyCode(quint32 keyCode);

// The X11 modifier mask of a Carbon mask: command Super (Mod4), option Alt
// (Mod1), control Control, shift Shift. Other bits are ignored.
quint16 x11ModifiersForCarbon(quint32 carbonMods);

} // namespace platform
