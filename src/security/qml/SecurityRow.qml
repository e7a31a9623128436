import QtQuick
import QtQuick.Controls
import Vesk.Design

// One line of a security card: a coloured mark, a title with a note under
// it, and what sits at its end (a state, a button).
Item {
    id: row
    property color tint: Colors.secondary
    property string symbol: "circle.fill"
    property string title
    property string note
    default property alias trailing: end.data

    width: parent ? parent.width : 0
    implicitHeight: Math.max(texts.height, end.height) + 6

    Symbol {
        id: mark
        anchors.verticalCenter: parent.verticalCenter
        name: row.symbol
        size: Fonts.px(13)
        color: row.tint
    }
    Column {
        id: texts
        anchors.left: mark.right
        anchors.leftMargin: 10
        anchors.right: end.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            textFormat: Text.PlainText
            width: parent.width
            objectName: "securityRowTitle"
            text: row.title
            font: Fonts.scaledSystem12
            color: Colors.primary
            elide: Text.ElideRight
            // A title cut at its end is shown whole on hover.
            HoverHandler { id: titleHover }
            ToolTip.visible: titleHover.hovered && truncated
            ToolTip.text: Files.asWritten(text)
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            visible: text.length > 0
            text: row.note
            font: Fonts.scaledSystem10_5
            color: Colors.secondary
            wrapMode: Text.WordWrap
        }
    }
    Row {
        id: end
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
