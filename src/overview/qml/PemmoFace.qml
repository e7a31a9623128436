pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design

// The mascot's face, drawn simply until the mascot's own drawing arrives:
// a round face whose mouth opens while `talking`.
Item {
    id: face
    property string mood: "happy"
    property bool thinking: false
    property bool talking: false

    implicitWidth: 34
    implicitHeight: 34

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.palette.accent
        opacity: 0.85
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.36
        spacing: parent.width * 0.22
        Repeater {
            model: 2
            Rectangle {
                width: face.width * 0.1
                height: face.thinking ? width * 0.5 : width * 1.3
                radius: width / 2
                color: Theme.palette.onAccent
            }
        }
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.62
        width: parent.width * (face.talking ? 0.22 : 0.3)
        height: face.talking ? parent.height * 0.16 : parent.height * 0.06
        radius: height / 2
        color: Theme.palette.onAccent
    }
}
