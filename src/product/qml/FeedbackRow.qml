import QtQuick
import Vesk.Design

// One piece of this installation's feedback with its reply, or the line
// that a reply is still to come.
GlassCard {
    id: row
    required property var item
    padding: 14
    radius: 14

    Column {
        width: parent.width
        spacing: 8
        Item {
            width: parent.width
            visible: badge.visible || date.text.length > 0
            height: Math.max(badge.height, date.implicitHeight)
            Rectangle {
                id: badge
                visible: row.item.badge.length > 0
                width: badgeText.implicitWidth + 16
                height: badgeText.implicitHeight + 4
                radius: height / 2
                color: Colors.alpha(Theme.palette.accent, 0.12)
                Text {
                    id: badgeText
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: row.item.badge
                    font: Fonts.system(10.5, Font.Medium)
                    color: Colors.primary
                }
            }
            Text {
                id: date
                textFormat: Text.PlainText
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: row.item.date
                font: Fonts.scaledSystem10_5
                color: Colors.tertiary
            }
        }
        TextEdit {
            width: parent.width
            text: row.item.content
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font: Fonts.scaledSystem12
            color: Colors.primary
        }
        Rectangle {
            objectName: "feedbackReply"
            visible: row.item.hasReply
            width: parent.width
            height: replyColumn.implicitHeight + 20
            radius: 10
            color: Colors.alpha(Theme.palette.accent, 0.08)
            Column {
                id: replyColumn
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 4
                Row {
                    spacing: 4
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "arrowshape.turn.up.left.fill"
                        size: 10.5 * TextScale.current
                        color: Theme.palette.accent
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: Lang.pick("开发者回复", "Developer reply")
                              + (row.item.replyDate.length > 0 ? " · " + row.item.replyDate : "")
                        font: Fonts.system(10.5, Font.Medium)
                        color: Theme.palette.accent
                    }
                }
                TextEdit {
                    width: parent.width
                    text: row.item.reply
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font: Fonts.scaledSystem12
                    color: Colors.primary
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            visible: !row.item.hasReply
            text: Lang.pick("还没有回复，看到后会尽快回你", "No reply yet — we'll get back to you soon")
            font: Fonts.scaledSystem10_5
            color: Colors.tertiary
        }
    }
}
