import QtQuick
import Vesk.Design

// One line of a dialog list: an icon tile, a title with an optional badge,
// an optional detail, and optional trailing figures.
Item {
    id: row
    property string symbol
    property color color: Theme.palette.accent
    property string title
    property string detail
    // [text, tone] or null.
    property var badge: null
    property string trailing
    property string trailingCaption

    readonly property bool hasTrailing: trailing.length > 0 || trailingCaption.length > 0
    readonly property string badgeTone: badge ? badge[1] : "normal"
    readonly property color badgeColor: badgeTone === "danger" ? Theme.dangerColor : badgeTone === "caution" ? Theme.cautionColor : Colors.secondary

    implicitWidth: 400
    implicitHeight: Math.max(30, texts.height, trailingColumn.height) + 16

    Rectangle {
        id: tile
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        radius: 9
        color: Colors.alpha(row.color, 0.13)
        Symbol {
            anchors.centerIn: parent
            name: row.symbol
            color: row.color
            size: Fonts.px(13)
        }
    }
    Column {
        id: texts
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.right: trailingColumn.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Row {
            width: parent.width
            spacing: 6
            Text {
                id: titleText
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - (badgePlate.visible ? badgePlate.width + 6 : 0))
                text: row.title
                font: Fonts.system(13, Font.Medium)
                color: Colors.primary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Rectangle {
                id: badgePlate
                anchors.verticalCenter: parent.verticalCenter
                visible: row.badge !== null && row.badge !== undefined
                width: badgeText.implicitWidth + 12
                height: badgeText.implicitHeight + 4
                radius: height / 2
                color: Colors.alpha(row.badgeTone === "normal" ? Colors.base : row.badgeColor, 0.1)
                Text {
                    id: badgeText
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: row.badge ? row.badge[0] : ""
                    font: Fonts.system(10, Font.DemiBold)
                    color: row.badgeColor
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            visible: row.detail.length > 0
            text: row.detail
            font: Fonts.scaledSystem10_5
            color: Colors.secondary
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
    }
    Column {
        id: trailingColumn
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        visible: row.hasTrailing
        width: row.hasTrailing ? implicitWidth : 0
        spacing: 2
        Text {
            textFormat: Text.PlainText
            anchors.right: parent.right
            visible: row.trailing.length > 0
            text: row.trailing
            font: Fonts.digits(13, Font.DemiBold)
            color: Colors.primary
        }
        Text {
            textFormat: Text.PlainText
            anchors.right: parent.right
            visible: row.trailingCaption.length > 0
            text: row.trailingCaption
            font: Fonts.scaledSystem10_5
            color: Colors.secondary
        }
    }
}
