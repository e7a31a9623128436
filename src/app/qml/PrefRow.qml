import QtQuick
import Vesk.Design

// One settings row: a white symbol on a tinted tile, the title with an
// optional note below it, and the control on the right.
Item {
    id: row
    property string symbol
    property color tint: Theme.palette.accent
    property string title
    property string note
    default property alias trailing: trailingRow.data

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(50, labels.implicitHeight + 20, trailingRow.implicitHeight + 20)

    Rectangle {
        id: tile
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        height: 26
        radius: 7.5
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.lighter(row.tint, 1.15) }
            GradientStop { position: 1; color: row.tint }
        }
        Symbol {
            anchors.centerIn: parent
            name: row.symbol
            size: 12.5 * TextScale.current
            color: Theme.textOn(row.tint)
        }
    }
    Column {
        id: labels
        anchors.left: tile.right
        anchors.leftMargin: 14
        anchors.right: trailingRow.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Accessible.role: Accessible.StaticText
        Accessible.name: row.note.length > 0 ? row.title + ", " + row.note : row.title
        Text {
            width: parent.width
            text: row.title
            font: Fonts.system(13.5, Font.Medium)
            color: Colors.primary
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            visible: row.note.length > 0
            text: row.note
            font: Fonts.system(11.5)
            color: Colors.secondary
            wrapMode: Text.Wrap
        }
    }
    Row {
        id: trailingRow
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Accessible.name: row.title
    }
}
