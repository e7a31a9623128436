pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design
import Vesk.Mascot

// The typing row while a reply is prepared: the avatar and three dots that
// pulse between 0.3 and 1.0, 0.45 s a phase, each 0.15 s after the one
// before; under reduced motion they stand still at 0.5.
Row {
    id: typing
    objectName: "typing"
    spacing: 10

    Rectangle {
        width: 34
        height: 34
        radius: 17
        color: Colors.alpha(Theme.palette.accent, 0.12)
        PemmoFace { objectName: "typingAvatar"; anchors.fill: parent }
    }
    Rectangle {
        width: dots.implicitWidth + 28
        height: 34
        radius: 18
        color: Theme.palette.surface
        border.width: 1
        border.color: Colors.alpha(Colors.primary, 0.06)
        Row {
            id: dots
            anchors.centerIn: parent
            spacing: 5
            Repeater {
                model: 3
                Rectangle {
                    id: dot
                    required property int index
                    objectName: "typingDot_" + index
                    width: 6
                    height: 6
                    radius: 3
                    color: Colors.secondary
                    opacity: MotionPolicy.reduced ? 0.5 : 0.3
                    readonly property bool pulsing: pulse.running
                    SequentialAnimation {
                        id: pulse
                        running: !MotionPolicy.reduced && typing.visible
                        loops: Animation.Infinite
                        PauseAnimation { duration: 150 * dot.index }
                        SequentialAnimation {
                            loops: Animation.Infinite
                            NumberAnimation { target: dot; property: "opacity"; from: 0.3; to: 1.0; duration: 450; easing.type: Easing.InOutQuad }
                            NumberAnimation { target: dot; property: "opacity"; from: 1.0; to: 0.3; duration: 450; easing.type: Easing.InOutQuad }
                        }
                    }
                    // Back to still when motion becomes reduced mid-pulse.
                    onPulsingChanged: if (!dot.pulsing) dot.opacity = MotionPolicy.reduced ? 0.5 : 0.3
                }
            }
        }
    }
}
