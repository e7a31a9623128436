import QtQuick
import Vesk.Design
import Vesk.Menubar

// The drawer's frameless window, sized to its content, faded in each time
// it shows.
Window {
    id: window
    required property MenuBarDrawer drawer
    width: content.implicitWidth
    height: content.implicitHeight
    color: "transparent"

    function fadeIn() {
        if (MotionPolicy.reduced) {
            content.opacity = 1;
            return;
        }
        content.opacity = 0;
        fade.restart();
    }

    DrawerContent {
        id: content
        anchors.fill: parent
        drawer: window.drawer
        NumberAnimation on opacity {
            id: fade
            running: false
            to: 1
            duration: 120
            easing.type: Easing.OutQuad
        }
    }
}
