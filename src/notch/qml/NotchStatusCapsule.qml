import QtQuick
import QtQuick.Controls.Basic
import Vesk.Design
import Vesk.Mascot
import Vesk.Notch

// The floating capsule at the bottom of the open panel: the message when one
// is set, otherwise the cleaning status.
Rectangle {
    id: capsule

    property var message: null
    property bool junkCleaning: false
    property real progress: 0
    property string progressLabel: ""

    readonly property bool hasMessage: message !== null
    readonly property var parts: NotchViewRules.splitAmount(hasMessage ? message.title : "")
    readonly property bool success: NotchViewRules.isSuccess(hasMessage ? message.symbol : "")
    readonly property var cleaning: NotchViewRules.cleaningActivity(junkCleaning, progress)

    height: 46
    radius: height / 2
    color: Qt.rgba(0.13, 0.13, 0.13, 1)
    border.color: Qt.rgba(1, 1, 1, 0.08)
    border.width: 1

    Row {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 10

        PemmoMini {
            anchors.verticalCenter: parent.verticalCenter
            size: 30
            mood: capsule.hasMessage ? (capsule.success ? "proud" : "worried") : "focused"
            followsMouse: false
            pokeable: false
            showsBubble: false
            requireActive: false
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 30 - amount.width - 20
            spacing: capsule.hasMessage ? 1 : 5
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: capsule.hasMessage ? capsule.parts.label
                                         : NotchViewRules.cleaningStatus(capsule.junkCleaning, capsule.progressLabel)
                font.pointSize: 12
                font.weight: Font.DemiBold
                color: "white"
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                visible: capsule.hasMessage && capsule.message.detail !== ""
                width: parent.width
                text: capsule.hasMessage ? capsule.message.detail : ""
                font.pointSize: 10.5
                color: Qt.rgba(1, 1, 1, 0.6)
                elide: Text.ElideRight
            }
            ProgressBar {
                visible: !capsule.hasMessage
                width: parent.width
                from: 0
                to: 1
                value: capsule.junkCleaning ? capsule.progress : 0
                opacity: capsule.junkCleaning ? 1 : 0.4
                palette.highlight: Theme.palette.accent
            }
        }
        Text {
            id: amount
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: capsule.hasMessage ? (capsule.parts.hasAmount ? capsule.parts.amount : "")
                                     : (capsule.junkCleaning ? capsule.cleaning.progressText : "")
            font.pointSize: capsule.hasMessage ? 18 : 15
            font.bold: true
            color: !capsule.hasMessage ? "white" : capsule.success ? "#8EE6A0" : "orange"
        }
    }
}
