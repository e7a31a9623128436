import QtQuick
import Vesk.Design
import Vesk.Notch

// One quick action of the home page, the system page or the preview: its
// symbol and title on a warm capsule; disabled while a clean from the notch
// runs. The pomodoro reads "Stop" while a session runs, the shelf its count
// and the clean "Cleaning…" while it runs.
Rectangle {
    id: button

    required property string action
    property var focusTimer: null
    property int shelfCount: 0
    property bool cleaning: false

    signal triggered(string action)

    readonly property string title: action === "pomodoro" && focusTimer && focusTimer.isRunning ? Lang.pick("停止计时", "Stop")
                                  : action === "shelf" && shelfCount > 0 ? NotchActions.title(action) + " " + shelfCount
                                  : action === "clean" && cleaning ? Lang.pick("清理中…", "Cleaning…")
                                  : NotchActions.title(action)

    objectName: "notchAction_" + action
    enabled: !cleaning
    implicitWidth: label.implicitWidth + 24
    implicitHeight: 28
    radius: height / 2
    color: Qt.rgba(1, 0.945, 0.863, 0.12)
    opacity: enabled ? 1 : 0.5
    Accessible.role: Accessible.Button
    Accessible.name: title

    Row {
        id: label
        anchors.centerIn: parent
        spacing: 5
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: NotchActions.symbol(button.action)
            size: 11
            color: Qt.rgba(1, 1, 1, 0.9)
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: button.title
            font.pointSize: 11
            font.weight: Font.DemiBold
            color: Qt.rgba(1, 1, 1, 0.9)
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: button.enabled
        onClicked: button.triggered(button.action)
    }
}
