import QtQuick
import Vesk.Design

// The summary after a finished job: a green seal, a title, a few lines and an
// optional follow-up button.
Item {
    id: summary
    property string title
    property var lines: []
    // Empty: no button.
    property string actionTitle
    signal action()

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width, 520)
        spacing: 14

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            radius: 48
            color: Colors.alpha(Colors.green, 0.1)
            Symbol {
                anchors.centerIn: parent
                name: "checkmark.seal.fill"
                color: Colors.green
                size: 44 * TextScale.current
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            text: summary.title
            font: Fonts.system(15, Font.DemiBold)
            color: Colors.primary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            spacing: 4
            visible: summary.lines.length > 0
            Repeater {
                model: summary.lines
                Text {
                    textFormat: Text.PlainText
                    required property string modelData
                    width: parent.width
                    text: modelData
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
            }
        }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: summary.actionTitle.length > 0
            width: followUp.width
            height: followUp.height + 4
            VeskButton {
                id: followUp
                y: 4
                text: summary.actionTitle
                onClicked: summary.action()
            }
        }
    }
}
