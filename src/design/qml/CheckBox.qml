import QtQuick
import QtQuick.Templates as T
import Vesk.Design

// A small checkbox in the theme's accent.
T.CheckBox {
    id: box
    implicitWidth: 16
    implicitHeight: 16
    padding: 0
    indicator: Rectangle {
        width: 16
        height: 16
        radius: 4
        color: box.checked ? Theme.palette.accent : Theme.palette.surface
        border.width: box.checked ? 0 : 1
        border.color: Colors.alpha(Colors.base, 0.3)
        Symbol {
            anchors.centerIn: parent
            visible: box.checked
            name: "checkmark"
            color: Theme.palette.onAccent
            size: 11
        }
        FocusRing {
            shown: box.visualFocus
            shapeRadius: 4
        }
    }
    contentItem: Item {}
}
