import QtQuick
import Vesk.Design

// One row of a grouped list: a symbol in its colour, the title above a
// one-line detail, and controls (the children) at the trailing edge.
Item {
    id: row
    property string symbol
    property color color: Theme.palette.accent
    property string title
    property string detail
    property bool locked: false
    default property alias accessory: trailing.data

    implicitHeight: Math.max(texts.implicitHeight, trailing.implicitHeight, icon.height) + 20
    opacity: locked ? 0.55 : 1

    Symbol {
        id: icon
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        name: row.symbol
        color: row.color
        size: 17 * TextScale.current
    }
    Column {
        id: texts
        anchors.left: icon.right
        anchors.leftMargin: 12
        anchors.right: trailing.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: row.title
            font: Fonts.scaledSystem13Regular
            color: Colors.primary
            elide: Text.ElideRight
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: row.detail
            visible: text.length > 0
            font: Fonts.scaledSystem11
            color: Colors.secondary
            elide: Text.ElideRight
        }
    }
    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
    }
}
