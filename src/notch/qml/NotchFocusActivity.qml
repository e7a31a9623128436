import QtQuick
import Vesk.Design
import Vesk.Notch

// The collapsed focus or agenda activity: a timer or calendar symbol left of
// the housing and, right of it, the time left of the session or until the
// meeting starts.
Item {
    id: activity

    property var focusTimer: null
    property var agenda: null
    property size notchSize: Qt.size(180, 32)

    readonly property bool focusRuns: focusTimer !== null && focusTimer.isRunning
    readonly property var meeting: agenda ? agenda.next : undefined
    property int tick: 0

    width: notchSize.width + 132
    height: notchSize.height

    Timer {
        interval: 1000
        running: activity.visible
        repeat: true
        onTriggered: activity.tick++
    }

    Symbol {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: activity.focusRuns ? "timer" : "calendar"
        size: 14
        color: Colors.orange
    }
    Text {
        textFormat: Text.PlainText
        objectName: "notchFocusActivityText"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: activity.focusRuns ? NotchHomeRules.countdownText(activity.focusTimer.end, activity.tick)
            : activity.meeting !== undefined && activity.meeting !== null ? NotchHomeRules.countdownText(activity.meeting.start, activity.tick) : ""
        font.pointSize: 12
        font.weight: Font.DemiBold
        color: "white"
    }
}
