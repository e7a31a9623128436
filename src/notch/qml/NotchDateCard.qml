import QtQuick
import Vesk.Design
import Vesk.Notch

// Today's date and, below it, the focus session, the next meeting, the way
// to calendar access, "No more events" or the greeting, in that order.
Rectangle {
    id: card

    property var focusTimer: null
    property var agenda: null
    property int tick: 0

    readonly property date today: NotchHomeRules.now(tick)
    readonly property bool focusRuns: focusTimer !== null && focusTimer.isRunning
    readonly property bool agendaOn: agenda !== null && agenda.enabled
    readonly property bool authorized: agenda !== null && agenda.authorized
    readonly property var meeting: agenda ? agenda.next : undefined
    readonly property bool hasMeeting: meeting !== undefined && meeting !== null
    readonly property string line: focusRuns ? "focus"
                                 : agendaOn && authorized && hasMeeting ? "meeting"
                                 : agendaOn && !authorized ? "access"
                                 : agendaOn ? "none" : "greeting"

    objectName: "notchDateCard"
    radius: 16
    color: Qt.rgba(1, 0.945, 0.863, 0.075)

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        Row {
            spacing: 7
            Text {
                id: day
                textFormat: Text.PlainText
                text: card.today.getDate()
                font.pointSize: 24
                font.bold: true
                color: "white"
            }
            Column {
                anchors.baseline: day.baseline
                anchors.baselineOffset: -height + 11
                Text {
                    textFormat: Text.PlainText
                    text: card.today.toLocaleDateString(Qt.locale(Lang.pick("zh_CN", "en_US")), "dddd")
                    font.pointSize: 11
                    font.weight: Font.DemiBold
                    color: Theme.notchAccent
                }
                Text {
                    textFormat: Text.PlainText
                    text: card.today.toLocaleDateString(Qt.locale(Lang.pick("zh_CN", "en_US")), "MMMM")
                    font.pointSize: 9
                    color: Qt.rgba(1, 1, 1, 0.5)
                }
            }
        }

        Item {
            objectName: "notchAgendaLine_" + card.line
            width: parent.width
            height: 16

            Row {
                visible: card.line === "focus"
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
                    objectName: "notchFocusLeft"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.focusRuns ? NotchHomeRules.countdownText(card.focusTimer.end, card.tick) : ""
                    font.pointSize: 10
                    font.weight: Font.Medium
                    color: "white"
                }
                Symbol {
                    objectName: "notchFocusStop"
                    anchors.verticalCenter: parent.verticalCenter
                    name: "xmark.circle.fill"
                    size: 10
                    color: Qt.rgba(1, 1, 1, 0.45)
                    Accessible.name: Lang.pick("停止", "Stop")
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -4
                        onClicked: card.focusTimer.stop()
                    }
                }
            }

            Row {
                visible: card.line === "meeting"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                spacing: 5
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 5
                    height: 5
                    radius: 2.5
                    color: card.agenda && card.agenda.soon ? Colors.orange : Theme.notchAccent
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - 10 - time.implicitWidth - 5)
                    text: card.hasMeeting ? card.meeting.title : ""
                    elide: Text.ElideRight
                    font.pointSize: 10
                    font.weight: Font.Medium
                    color: Qt.rgba(1, 1, 1, 0.85)
                }
                Text {
                    id: time
                    textFormat: Text.PlainText
                    objectName: "notchMeetingTime"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.hasMeeting ? NotchHomeRules.meetingTime(card.meeting.start, card.tick) : ""
                    font.pointSize: 10
                    font.weight: Font.Medium
                    color: card.agenda && card.agenda.soon ? Colors.orange : Qt.rgba(1, 1, 1, 0.5)
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "notchShowCalendar"
                visible: card.line === "access"
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("显示日程", "Show Calendar")
                font.pointSize: 10
                font.weight: Font.Medium
                color: Theme.notchAccent
                MouseArea {
                    anchors.fill: parent
                    onClicked: card.agenda.requestAccess()
                }
            }

            Text {
                textFormat: Text.PlainText
                visible: card.line === "none" || card.line === "greeting"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                elide: Text.ElideRight
                text: card.line === "none" ? Lang.pick("今天没有更多日程", "No more events")
                                           : NotchHomeRules.greeting(card.tick)
                font.pointSize: 10
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.45)
            }
        }
    }
}
