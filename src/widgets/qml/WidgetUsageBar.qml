import QtQuick
import Vesk.Design
import Vesk.Widgets

// The used part of the start-up volume: a faint capsule and over it the
// used share, at least a 4-point stub, orange while space is tight.
Item {
    id: bar
    required property WidgetLook look
    required property WidgetLiveState live
    width: parent ? parent.width : 100
    height: 5

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(bar.look.primary.r, bar.look.primary.g, bar.look.primary.b, 0.15)
    }
    Rectangle {
        objectName: "usageFill"
        height: parent.height
        radius: height / 2
        width: Math.max(4, bar.width * bar.live.usedFraction)
        color: bar.live.spaceTight ? bar.look.orange : bar.look.accent(Theme.palette.space)
        Behavior on width {
            enabled: !MotionPolicy.reduced
            NumberAnimation {
                duration: 300
                easing.type: Easing.OutQuad
            }
        }
    }
}
