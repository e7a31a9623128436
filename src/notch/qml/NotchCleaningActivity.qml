import QtQuick
import Vesk.Design
import Vesk.Mascot
import Vesk.Notch

// The collapsed cleaning activity: the focused mascot and the phase on the
// left, a progress ring and the percent on the right.
Item {
    id: activity

    property bool junkCleaning: false
    property real progress: 0
    property size notchSize: Qt.size(180, 32)

    readonly property var shown: NotchViewRules.cleaningActivity(junkCleaning, progress)
    readonly property real nh: notchSize.height

    width: notchSize.width + 208
    height: nh + 4

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        PemmoMini {
            anchors.verticalCenter: parent.verticalCenter
            size: activity.nh - 2
            mood: "focused"
            followsMouse: false
            pokeable: false
            showsBubble: false
            requireActive: false
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: activity.shown.phase
            font: NotchViewRules.labelFont()
            color: Qt.rgba(1, 1, 1, 0.8)
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        NotchArc {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            fraction: activity.shown.arc
            color: Theme.palette.accent

            Behavior on fraction {
                enabled: !MotionPolicy.reduced
                NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: activity.shown.progressText
            font.pointSize: 13
            font.bold: true
            color: "white"
        }
    }
}
