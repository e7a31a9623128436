/*
 * Translates Mac hot-key descriptions into X11 terms: a key code is looked up in a fixed table of
 * pairs, and a Carbon modifier mask is rebuilt bit by bit. The two functions are independent and
 * keep no state. Printable keys are stored as their unshifted character, whose code is also its
 * keysym; the others carry X11's special keysyms.
 */
#include "platform/windows/KeyTables.h"

#include <utility>

namespace platform {

namespace {

// macOS virtual key codes of the US layout and their keysyms.
constexpr std::pair<quint32, quint32> kKeys[] = {
    {0, 'a'},
    {1, 's'},
    {2, 'd'},
    {3, 'f'},
    {4, 'h'},
    {5, 'g'},
    {6, 'z'},
    {7, 'x'},
    {8, 'c'},
    {9, 'v'},
    {11, 'b'},
    {12, 'q'},
    {13, 'w'},
    {14, 'e'},
    {15, 'r'},
    {16, 'y'},
    {17, 't'},
    {18, '1'},
    {19, '2'},
    {20, '3'},
    {21, '4'},
    {22, '6'},
    {23, '5'},
    {24, '='},
    {25, '9'},
    {26, '7'},
    {27, '-'},
    {28, '8'},
    {29, '0'},
    {30, ']'},
    {31, 'o'},
    {32, 'u'},
    {33, '['},
    {34, 'i'},
    {35, 'p'},
    {37, 'l'},
    {38, 'j'},
    {39, '\''},
    {40, 'k'},
    {41, ';'},
    {42, '\\'},
    {43, ','},
    {44, '/'},
    {45, 'n'},
    {46, 'm'},
    {47, '.'},
    {50, '`'},
    {49, ' '},
    {36, 0xff0d},  // Return
    {48, 0xff09},  // Tab
    {51, 0xff08},  // Delete (BackSpace)
    {53, 0xff1b},  // Escape
    {117, 0xffff}, // Forward Delete
    {115, 0xff50}, // Home
    {119, 0xff57}, // End
    {116, 0xff55}, // Page Up
    {121, 0xff56}, // Page Down
    {123, 0xff51}, // Left
    {124, 0xff53}, // Right
    {125, 0xff54}, // Down
    {126, 0xff52}, // Up
    // F1 to F20 (keysyms 0xffbe onwards)
    {122, 0xffbe},
    {120, 0xffbf},
    {99, 0xffc0},
    {118, 0xffc1},
    {96, 0xffc2},
    {97, 0xffc3},
    {98, 0xffc4},
    {100, 0xffc5},
    {101, 0xffc6},
    {109, 0xffc7},
    {103, 0xffc8},
    {111, 0xffc9},
    {105, 0xffca},
    {107, 0xffcb},
    {113, 0xffcc},
    {106, 0xffcd},
    {64, 0xffce},
    {79, 0xffcf},
    {80, 0xffd0},
    {90, 0xffd1},
};

// X11 modifier bits.
constexpr quint16 kShift = 1 << 0;
// Bit 1, left out here, is Lock in the X protocol; it is never part of a resulting mask.
constexpr quint16 kControl = 1 << 2;
constexpr quint16 kMod1 = 1 << 3; // Alt
constexpr quint16 kMod4 = 1 << 6; // Super

} // namespace

std::optional<quint32> keysymForMacKeyCode(quint32 keyCode)
{
    // The first match wins, so the rows may stand in any order as long as no code appears twice.
    // Code 36 gives 0xff0d; code 10 has no row and gives none.
    for (const auto &[code, keysym] : kKeys) {
        if (code == keyCode)
            return keysym;
    }
    return std::nullopt;
}

quint16 x11ModifiersForCarbon(quint32 carbonMods)
{
    quint16 mods = 0;
    // The bits are tested one by one, so combinations add up: command with shift, 0x300, becomes
    // kMod4 | kShift, 0x41.
    if (carbonMods & 0x100)
        mods |= kMod4;
    if (carbonMods & 0x200)
        mods |= kShift;
    if (carbonMods & 0x800)
        mods |= kMod1;
    if (carbonMods & 0x1000)
        mods |= kControl;
    return mods;
}

} // namespace platform
