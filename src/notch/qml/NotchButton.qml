import QtQuick
import Vesk.Design

// A button in the notch's style: its label shrinks to 0.94 and dims to 0.85
// while pressed, springing back on release (still under reduced motion).
// The label is the button's child; `help` is its tooltip and spoken name.
Item {
    id: button

    property string help: ""
    default property alias label: face.data

    signal clicked

    Accessible.role: Accessible.Button
    Accessible.name: help
    Accessible.onPressAction: if (button.enabled) button.clicked()

    Item {
        id: face
        anchors.fill: parent
        scale: area.pressed ? 0.94 : 1
        opacity: area.pressed ? 0.85 : 1
        Behavior on scale {
            enabled: !MotionPolicy.reduced
            SpringAnimation { spring: area.pressed ? 8 : 3; damping: area.pressed ? 1 : 0.38 }
        }
        Behavior on opacity {
            enabled: !MotionPolicy.reduced
            NumberAnimation { duration: 120 }
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
