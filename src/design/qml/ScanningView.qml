import QtQuick
import Vesk.Design

// Shown while a page scans: a pulsing magnifying glass, a spinner with the
// title, the detail beside a running elapsed time, and the path being read.
// The counter starts from zero each time the view is shown.
Item {
    id: scanning
    property string title
    property string detail
    property color color: Theme.palette.accent
    property string path
    property real started: ScanningClock.nowMs()
    property string elapsed: ScanningClock.elapsedText(0)

    function restart() {
        started = ScanningClock.nowMs()
        elapsed = ScanningClock.elapsedText(0)
    }
    onVisibleChanged: if (visible) restart()

    Timer {
        interval: 1000
        repeat: true
        running: scanning.visible
        onTriggered: scanning.elapsed = ScanningClock.elapsedText(ScanningClock.secondsSince(scanning.started))
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width, 520)
        spacing: 16

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 120
            height: 120
            Rectangle {
                anchors.fill: parent
                radius: 60
                color: Colors.alpha(scanning.color, 0.1)
            }
            Symbol {
                id: glass
                anchors.centerIn: parent
                name: "magnifyingglass"
                color: scanning.color
                size: 40 * TextScale.current
                SequentialAnimation on opacity {
                    running: !MotionPolicy.reduced && scanning.visible
                    loops: Animation.Infinite
                    NumberAnimation { to: 0.45; duration: 700; easing.type: Easing.InOutQuad }
                    NumberAnimation { to: 1; duration: 700; easing.type: Easing.InOutQuad }
                    onStopped: glass.opacity = 1
                }
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            Spinner { anchors.verticalCenter: parent.verticalCenter; size: Fonts.px(14) }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: scanning.title
                font: Fonts.system(15, Font.DemiBold)
                color: Colors.primary
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 14
            Text {
                textFormat: Text.PlainText
                visible: scanning.detail.length > 0
                text: scanning.detail
                font: Fonts.scaledSystem12
                color: Colors.secondary
            }
            Row {
                spacing: 4
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "timer"
                    color: Colors.secondary
                    size: Fonts.px(12)
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: scanning.elapsed
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, 460, parent.width)
            visible: scanning.path.length > 0
            text: scanning.path
            font: Fonts.scaledSystem10_5
            color: Colors.tertiary
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
    }
}
