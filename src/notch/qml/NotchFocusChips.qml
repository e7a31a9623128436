import QtQuick
import QtQuick.Controls.Basic
import Vesk.Design
import Vesk.Notch

// The focus and agenda chips of the system page and the hover preview: the
// next meeting (or the way to calendar access), then the running session
// with its stop button, or a 25-minute pomodoro and a countdown menu.
Row {
    id: chips

    property var focusTimer: null
    property var agenda: null
    property int tick: 0

    readonly property bool agendaOn: agenda !== null && agenda.enabled
    readonly property bool authorized: agenda !== null && agenda.authorized
    readonly property var meeting: agenda ? agenda.next : undefined
    readonly property bool hasMeeting: meeting !== undefined && meeting !== null
    readonly property bool focusRuns: focusTimer !== null && focusTimer.isRunning

    spacing: 8
    height: 20

    Timer {
        interval: 1000
        running: chips.visible && chips.focusRuns
        repeat: true
        onTriggered: chips.tick++
    }

    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        name: chips.agendaOn ? "calendar" : "timer"
        size: 11
        color: Qt.rgba(1, 1, 1, 0.55)
    }
    Row {
        visible: chips.agendaOn && chips.authorized && chips.hasMeeting
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        Text {
            textFormat: Text.PlainText
            width: Math.min(implicitWidth, 150)
            text: chips.meeting ? chips.meeting.title : ""
            elide: Text.ElideRight
            font.pointSize: 10
            color: Qt.rgba(1, 1, 1, 0.9)
        }
        Text {
            textFormat: Text.PlainText
            text: chips.meeting ? NotchHomeRules.meetingRelative(chips.meeting.start, chips.tick) : ""
            font.pointSize: 10
            color: chips.agenda && chips.agenda.soon ? Colors.orange : "white"
        }
    }
    Text {
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        visible: !(chips.agendaOn && chips.authorized && chips.hasMeeting)
        text: !chips.agendaOn ? Lang.pick("专注计时", "Focus Timer")
            : chips.authorized ? Lang.pick("24 小时内没有日程", "Nothing in the next 24 h")
            : Lang.pick("显示日程", "Show Calendar")
        font.pointSize: 10
        color: !chips.agendaOn ? Qt.rgba(1, 1, 1, 0.6)
             : chips.authorized ? Qt.rgba(1, 1, 1, 0.45) : Theme.palette.accent
        MouseArea {
            anchors.fill: parent
            enabled: chips.agendaOn && !chips.authorized
            onClicked: chips.agenda.requestAccess()
        }
    }

    Row {
        visible: chips.focusRuns
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "timer"
            size: 10
            color: Colors.orange
        }
        Text {
            textFormat: Text.PlainText
            width: 46
            horizontalAlignment: Text.AlignRight
            text: chips.focusRuns ? NotchHomeRules.countdownText(chips.focusTimer.end, chips.tick) : ""
            font.pointSize: 10
            color: "white"
        }
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "xmark.circle.fill"
            size: 10
            color: Qt.rgba(1, 1, 1, 0.5)
            Accessible.name: Lang.pick("停止", "Stop")
            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                onClicked: chips.focusTimer.stop()
            }
        }
    }
    Row {
        visible: !chips.focusRuns
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Item {
            objectName: "notchChipPomodoro"
            anchors.verticalCenter: parent.verticalCenter
            width: pomodoroRow.implicitWidth
            height: pomodoroRow.implicitHeight
            Accessible.role: Accessible.Button
            Accessible.name: Lang.pick("开始 25 分钟番茄钟", "Start a 25-minute pomodoro")
            Row {
                id: pomodoroRow
                spacing: 3
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "timer"
                    size: 10
                    color: Qt.rgba(1, 1, 1, 0.8)
                }
                Text {
                    textFormat: Text.PlainText
                    text: "25"
                    font.pointSize: 10
                    color: Qt.rgba(1, 1, 1, 0.8)
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: chips.focusTimer.start(25, "pomodoro")
            }
        }
        Symbol {
            id: hourglass
            anchors.verticalCenter: parent.verticalCenter
            name: "hourglass"
            size: 10
            color: Qt.rgba(1, 1, 1, 0.8)
            Accessible.role: Accessible.Button
            Accessible.name: Lang.pick("倒计时", "Countdown")
            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                // Made on demand: a popup would otherwise sit in the panel's window for good.
                onClicked: {
                    const menu = countdowns.createObject(hourglass) as ThemedMenu;
                    menu.popup();
                }
            }
            Component {
                id: countdowns
                ThemedMenu {
                    onClosed: destroy()
                // The delegates reach this view by id (Qt 6.4 has no bound components).
                // qmllint disable unqualified
                Repeater {
                    model: [5, 10, 15, 30, 45, 60]
                    delegate: MenuItem {
                        required property int modelData
                        text: modelData + Lang.pick(" 分钟", " min")
                        onTriggered: chips.focusTimer.start(modelData, "countdown")
                    }
                }
                // qmllint enable unqualified
                }
            }
        }
    }
}
