import QtQuick
import QtQuick.Controls
import Vesk.Design

// One entry of the menu bar's menus: its text at the left and, as a Mac menu
// shows it, its action's shortcut at the right edge in the greyed ink of an
// unavailable entry.
MenuItem {
    id: entry

    contentItem: MainMenuItemLabel {
        text: entry.text
        shortcut: entry.action ? ShortcutText.of(entry.action.shortcut) : ""
        font: entry.font
        mirrored: entry.mirrored
        color: entry.palette.windowText
        shortcutColor: entry.palette.disabled.windowText
    }
}
