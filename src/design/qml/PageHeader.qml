import QtQuick
import Vesk.Design

// Opens a page: its title and a one-line description, and optional controls
// (the children) on the right.
Item {
    id: header
    property string title
    property string subtitle
    default property alias trailing: trailingRow.data

    implicitHeight: Math.max(texts.implicitHeight, trailingRow.implicitHeight)
    implicitWidth: texts.implicitWidth + 16 + trailingRow.implicitWidth

    Column {
        id: texts
        anchors.left: parent.left
        anchors.right: trailingRow.left
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        spacing: 4
        Text {
            width: parent.width
            text: header.title
            font: Fonts.brand(26, Font.Bold)
            color: Colors.primary
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: header.subtitle
            visible: text.length > 0
            font: Fonts.system(13)
            color: Colors.secondary
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(Fonts.px(13) * 1.2) + 2
            wrapMode: Text.Wrap
        }
    }
    Row {
        id: trailingRow
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 8
    }
}
