import QtQuick
import QtQuick.Controls
import Vesk.Design

// A menu that wears the theme whatever window it opens in: the colours a
// themed window gives its stock menus (ThemedWindow, the main window), set
// on the menu itself for windows that give their stock controls no
// palette, such as the notch's panel. Set here, they follow a change of
// theme even in a menu kept between openings.
Menu {
    palette.window: Theme.palette.surface
    palette.active.windowText: Colors.primary
    palette.inactive.windowText: Colors.primary
    palette.light: Colors.alpha(Theme.palette.accent, 0.16)
    palette.midlight: Colors.alpha(Theme.palette.accent, 0.26)
    palette.mid: Colors.alpha(Colors.base, 0.12)
    palette.dark: Colors.alpha(Colors.base, 0.18)
    palette.shadow: Qt.rgba(0, 0, 0, Theme.dark ? 0.8 : 0.35)
    palette.disabled.windowText: Colors.tertiary
}
