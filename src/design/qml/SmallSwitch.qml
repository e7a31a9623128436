import QtQuick
import QtQuick.Controls
import Vesk.Design

// The small switch of a settings row or card; the row's title is its label.
Switch {
    id: control
    padding: 0
    text: ""
    implicitWidth: 32
    implicitHeight: 18
    indicator: Rectangle {
        implicitWidth: 32
        implicitHeight: 18
        radius: 9
        color: control.checked ? Theme.palette.accent : Colors.alpha(Colors.base, 0.15)
        Behavior on color { enabled: !MotionPolicy.reduced; ColorAnimation { duration: 120 } }
        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            radius: 7
            color: "white"
            Behavior on x { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 120 } }
        }
        FocusRing {
            shown: control.visualFocus
            shapeRadius: 9
        }
    }
    contentItem: Item {}
}
