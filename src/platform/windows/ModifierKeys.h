#pragma once

#include <QtGlobal>
#include <optional>

namespace platform {

// The modifier flags of a Mac key event, as window snapping's triggers name
// them (device-independent flags).
namespace ModifierFlag {
constexpr quint32 shift = 0x20000;
constexpr quint32 control = 0x40000;
constexpr quint32 option = 0x80000;
constexpr quint32 command = 0x100000;
constexpr quint32 function = 0x800000;
} // namespace ModifierFlag

// One modifier key: the Mac key code of its flags-changed events and the
// flag it holds while down.
struct ModifierKey
{
    quint32 macKeyCode;
    quint32 flag;
};

// The modifier key an X11 keysym stands for: the left and right Shift,
// Control, Alt (Option) and Super (Command) keys, AltGr as the right Option
// key it sits on, and XF86Fn as fn (61 Right Option ← Alt_R, 54 Right Command
// ← Super_R, 63 fn ← XF86Fn). None for every other keysym.
std::optional<ModifierKey> modifierKeyForKeysym(quint32 keysym);

} // namespace platform
