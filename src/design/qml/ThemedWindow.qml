import QtQuick
import Vesk.Design

// A window whose stock controls (tooltips, menus, text fields, sliders,
// scroll bars) draw with the theme's colours, as the main window's do. A
// plain window gives them the style's fixed light palette: white tooltips
// and menus on a dark theme's panels.
Window {
    palette.window: Theme.palette.surface
    palette.active.windowText: Colors.primary
    palette.inactive.windowText: Colors.primary
    palette.base: Theme.palette.surface
    palette.active.text: Colors.primary
    palette.inactive.text: Colors.primary
    palette.button: Theme.palette.sidebar
    palette.active.buttonText: Colors.primary
    palette.inactive.buttonText: Colors.primary
    palette.brightText: Theme.palette.onAccent
    palette.highlight: Theme.palette.accent
    palette.highlightedText: Theme.palette.onAccent
    palette.light: Colors.alpha(Theme.palette.accent, 0.16)
    palette.midlight: Colors.alpha(Theme.palette.accent, 0.26)
    palette.mid: Colors.alpha(Colors.base, 0.12)
    palette.dark: Colors.alpha(Colors.base, 0.18)
    palette.shadow: Qt.rgba(0, 0, 0, Theme.dark ? 0.8 : 0.35)
    palette.toolTipBase: Theme.palette.surface
    palette.toolTipText: Colors.primary
    palette.placeholderText: Colors.secondary
    palette.link: Theme.palette.accentText
    palette.disabled.windowText: Colors.tertiary
    palette.disabled.buttonText: Colors.tertiary
    palette.disabled.text: Colors.tertiary

    SharedToolTipTheme {}
}
