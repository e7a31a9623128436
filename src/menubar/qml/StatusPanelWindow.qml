import QtQuick
import Vesk.Design
import Vesk.Menubar

// The status panel's frameless window, sized to its content, which fades
// in over 0.12 s each time the window shows. The window is kept between
// openings; its content is made again in a new language.
ThemedWindow {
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

    LanguageLoader {
        id: content
        anchors.fill: parent
        // qmllint disable unqualified
        sourceComponent: MenuBarView {
            panel: window.panel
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
