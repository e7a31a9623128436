import QtQuick
import Vesk.Design

// The rounded panel that holds a section's rows, one under the other.
Rectangle {
    id: panel
    default property alias rows: list.data
    implicitHeight: list.implicitHeight
    radius: 12
    color: Theme.palette.surface
    border.width: 0.5
    border.color: Colors.alpha(Colors.base, 0.08)

    Column {
        id: list
        width: panel.width
    }
}
