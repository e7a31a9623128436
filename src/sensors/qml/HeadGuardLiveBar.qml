pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design

// The head turn on a track from −90° (left edge) to +90° (right edge): the
// band of ±angle with its two edges marked, and the dot at the current turn.
Item {
    id: bar
    objectName: "liveBar"
    property real angle: 35
    property real yaw: 0
    property bool blurred: false
    // The turn the dot shows: it follows `yaw` in 0.1 s; a new width moves it at once.
    property real shownYaw: yaw
    Behavior on shownYaw { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 100 } }
    // Where the dot is headed.
    readonly property real dotCentre: place(yaw)

    function place(degrees) {
        return (Math.max(-90, Math.min(90, degrees)) + 90) / 180 * bar.width
    }

    implicitHeight: 24

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Colors.alpha(Colors.quaternary, 0.35)
    }
    Rectangle {
        x: bar.place(-bar.angle)
        width: bar.place(bar.angle) - x
        height: bar.height
        color: Theme.palette.accent
        opacity: 0.25
    }
    Repeater {
        model: [-bar.angle, bar.angle]
        Rectangle {
            required property real modelData
            x: bar.place(modelData) - 1
            width: 2
            height: bar.height
            color: Colors.orange
        }
    }
    Rectangle {
        objectName: "liveDot"
        x: bar.place(bar.shownYaw) - width / 2
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        radius: 8
        color: bar.blurred ? Colors.orange : Theme.palette.accent
    }
}
