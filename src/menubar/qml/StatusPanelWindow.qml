import QtQuick
import Vesk.Menubar

// The status panel's frameless window, sized to its content.
Window {
    id: window
    required property MenuBarPanel panel
    width: 320
    height: content.implicitHeight
    color: "transparent"

    MenuBarView {
        id: content
        anchors.fill: parent
        panel: window.panel
    }
}
