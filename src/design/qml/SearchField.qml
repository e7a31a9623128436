import QtQuick
import QtQuick.Controls
import Vesk.Design

// The kit's search field: a borderless text field for the search boxes of the
// pages, which draw its frame and magnifying glass around it. As on a Mac, the
// first Escape clears what was typed (a search edit, as if the user had
// deleted it); in an empty field Escape goes on to whatever it did before
// (closing a panel, a window shortcut).
TextField {
    id: field
    padding: 0
    background: null
    verticalAlignment: TextInput.AlignVCenter
    placeholderTextColor: Colors.tertiary
    color: Colors.primary
    Accessible.role: Accessible.EditableText

    // A window shortcut on Escape would otherwise take the key before the
    // field sees it.
    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape && field.text.length > 0
    Keys.onEscapePressed: event => {
        if (field.text.length === 0) {
            event.accepted = false
            return
        }
        field.clear()
        field.textEdited()
    }
}
