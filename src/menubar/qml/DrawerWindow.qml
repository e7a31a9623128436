import QtQuick
import Vesk.Design
import Vesk.Menubar

// The drawer's frameless window, sized to its content, faded in each time
// it shows. The window is kept between openings; its content is made again
// in a new language.
ThemedWindow {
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

    LanguageLoader {
        id: content
        anchors.fill: parent
        // qmllint disable unqualified
        sourceComponent: DrawerContent {
            drawer: window.drawer
        }
        // qmllint enable unqualified
        NumberAnimation on opacity {
            id: fade
            running: false
            to: 1
            duration: 120
            easing.type: Easing.OutQuad
        }
    }
}
