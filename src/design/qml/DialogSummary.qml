import QtQuick
import Vesk.Design

// A headline figure with its caption, and side figures with their labels.
// `stats` holds [figure, label] pairs in display order.
Rectangle {
    id: summary
    property string value
    property string caption
    property var stats: []

    implicitWidth: 400
    implicitHeight: Math.max(left.height, right.height) + 32
    radius: 14
    color: Colors.alpha(Theme.palette.accent, 0.07)

    Column {
        id: left
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            textFormat: Text.PlainText
            text: summary.value
            font: Fonts.digits(28, Font.Bold)
            color: Theme.palette.accentText
        }
        Text {
            textFormat: Text.PlainText
            text: summary.caption
            font: Fonts.scaledSystem10_5
            color: Colors.secondary
        }
    }
    Row {
        id: right
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            model: summary.stats
            Row {
                id: stat
                required property var modelData
                required property int index
                Item {
                    visible: stat.index > 0
                    width: 28.5
                    height: 30
                    Rectangle {
                        anchors.centerIn: parent
                        width: 0.5
                        height: 30
                        color: Colors.alpha(Colors.base, 0.08)
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        anchors.right: parent.right
                        text: stat.modelData[0]
                        font: Fonts.digits(17, Font.DemiBold)
                        color: Colors.primary
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.right: parent.right
                        text: stat.modelData[1]
                        font: Fonts.scaledSystem10_5
                        color: Colors.secondary
                    }
                }
            }
        }
    }
}
