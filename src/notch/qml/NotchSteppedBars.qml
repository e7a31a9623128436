import QtQuick
import Vesk.Notch

// Four level bars that step six times a second while `animate`; still, they
// stand at fixed levels. Two bars started together show the same pattern.
Row {
    id: bars

    property bool animate: true
    property color color: "white"
    property real tick: animate ? NotchMusicRules.tick(Date.now()) : -1

    spacing: 2
    height: 13

    Timer {
        interval: 167
        repeat: true
        running: bars.animate && bars.visible
        onTriggered: bars.tick = NotchMusicRules.tick(Date.now())
    }
    Repeater {
        model: 4
        // Qt 6.4 has no bound components, so the delegate reaches the bars by id.
        // qmllint disable unqualified
        delegate: Rectangle {
            required property int index
            anchors.verticalCenter: parent.verticalCenter
            width: 2.2
            height: 13 * NotchMusicRules.barLevel(bars.animate ? bars.tick : -1, index)
            radius: width / 2
            color: bars.color
        }
        // qmllint enable unqualified
    }
}
