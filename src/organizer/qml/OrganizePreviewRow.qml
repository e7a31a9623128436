import QtQuick
import Vesk.Design

// One planned move of the preview: its tick, the file's icon and name, and
// the category it goes to. `row` holds { id, path, name, category, selected }.
Item {
    id: previewRow
    property var row: ({})
    property bool last: false
    signal toggled(bool on)

    implicitHeight: 36

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        CheckBox {
            objectName: "move_" + previewRow.row.name
            anchors.verticalCenter: parent.verticalCenter
            checked: !!previewRow.row.selected
            onToggled: previewRow.toggled(checked)
        }
        FileIconImage {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            path: previewRow.row.path || ""
            Symbol {
                anchors.centerIn: parent
                visible: icon.empty
                name: "doc.fill"
                color: Colors.tertiary
                size: 16
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, previewRow.width - 200)
            text: previewRow.row.name || ""
            elide: Text.ElideMiddle
            font: Fonts.scaledSystem12
            color: Colors.primary
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: "→ " + (previewRow.row.category || "")
            font: Fonts.scaledSystem10_5
            color: Colors.secondary
        }
    }
    Rectangle {
        visible: !previewRow.last
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Colors.alpha(Colors.base, 0.08)
    }
}
