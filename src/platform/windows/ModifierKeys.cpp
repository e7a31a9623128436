#include "platform/windows/ModifierKeys.h"

namespace platform {

namespace {

struct Row
{
    quint32 keysym;
    ModifierKey key;
};

// Keysyms from X11/keysymdef.h and X11/XF86keysym.h.
constexpr Row kRows[] = {
    {0xffe1, {56, ModifierFlag::shift}},        // Shift_L
    {0xffe2, {60, ModifierFlag::shift}},        // Shift_R
    {0xffe3, {59, ModifierFlag::control}},      // Control_L
    {0xffe4, {62, ModifierFlag::control}},      // Control_R
    {0xffe9, {58, ModifierFlag::option}},       // Alt_L
    {0xffea, {61, ModifierFlag::option}},       // Alt_R
    {0xfe03, {61, ModifierFlag::option}},       // ISO_Level3_Shift: the right Alt key of AltGr layouts
    {0xffeb, {55, ModifierFlag::command}},      // Super_L
    {0xffec, {54, ModifierFlag::command}},      // Super_R
    {0x100811d0, {63, ModifierFlag::function}}, // XF86Fn
};

} // namespace

std::optional<ModifierKey> modifierKeyForKeysym(quint32 keysym)
{
    for (const Row &row : kRows) {
        if (row.keysym == keysym)
            return row.key;
    }
    return std::nullopt;
}

} // namespace platform
