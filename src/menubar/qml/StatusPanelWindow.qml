import QtQuick
import Vesk.Design
import Vesk.Menubar

// The status panel's frameless window, sized to its content, which fades
// in over 0.12 s each time the window shows.
Window {
    id: window
    required property MenuBarPanel panel
    width: 320
    height: content.implicitHeight
    color: "transparent"
    onVisibleChanged: {
        if (visible && !MotionPolicy.reduced) {
            content.opacity = 0;
            fade.restart();
        }
    }

    MenuBarView {
        id: content
        anchors.fill: parent
        panel: window.panel
        NumberAnimation on opacity {
            id: fade
            running: false
            to: 1
            duration: 120
            easing.type: Easing.OutQuad
        }
    }
}
