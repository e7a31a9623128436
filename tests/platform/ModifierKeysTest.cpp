/*
 * Checks modifierKeyForKeysym over a table of keysyms, each with the mac key code and flag it must
 * give, including keysyms that are no modifier.
 */
#include "platform/windows/ModifierKeys.h"

#include <gtest/gtest.h>

// The triggers' keys and the modifiers that cancel a gesture, by keysym.
TEST(ModifierKeysTest, KeysymsNameTheMacModifierKeys)
{
    using namespace platform;
    struct Case
    {
        const char *name;
        quint32 keysym;
        quint32 keyCode; // 0: no modifier key
        quint32 flag;
    };
    // Left and right keys share a flag but not a key code: Alt_L gives 58 and Alt_R 61, both with
    // option.
    const Case cases[] = {
        {"Alt_R", 0xffea, 61, ModifierFlag::option},
        {"ISO_Level3_Shift (AltGr)", 0xfe03, 61, ModifierFlag::option},
        {"Super_R", 0xffec, 54, ModifierFlag::command},
        {"XF86Fn", 0x100811d0, 63, ModifierFlag::function},
        {"Alt_L", 0xffe9, 58, ModifierFlag::option},
        {"Super_L", 0xffeb, 55, ModifierFlag::command},
        {"Shift_L", 0xffe1, 56, ModifierFlag::shift},
        {"Control_R", 0xffe4, 62, ModifierFlag::control},
        {"Escape", 0xff1b, 0, 0},
        {"a", 0x61, 0, 0},
    };
    for (const Case &c : cases) {
        const std::optional<ModifierKey> key = modifierKeyForKeysym(c.keysym);
        // An empty result counts as 0, so "a" (0x61) passes with 0 for both.
        EXPECT_EQ(key ? key->macKeyCode : 0, c.keyCode) << c.name;
        EXPECT_EQ(key ? key->flag : 0, c.flag) << c.name;
    }
}
