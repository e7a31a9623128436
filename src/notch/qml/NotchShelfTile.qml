import QtQuick
import Vesk.Design
import Vesk.Notch

// The home page's way to the shelf: its symbol, the title and how many files
// it holds.
Rectangle {
    id: tile

    property int count: 0

    signal clicked

    objectName: "notchShelfTile"
    height: 48
    radius: 16
    color: Qt.rgba(1, 0.945, 0.863, 0.075)
    Accessible.role: Accessible.Button
    Accessible.name: title.text

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "tray.fill"
            size: 17
            color: Theme.paletteOf("cocoa").highlight
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            Text {
                id: title
                textFormat: Text.PlainText
                text: Lang.pick("文件架", "Tray")
                font.pointSize: 10
                color: Qt.rgba(1, 1, 1, 0.55)
            }
            Text {
                textFormat: Text.PlainText
                objectName: "notchShelfCount"
                text: NotchHomeRules.shelfCount(tile.count)
                font.pointSize: 13
                font.weight: Font.DemiBold
                color: "white"
            }
        }
    }
    Symbol {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron.right"
        size: 9
        color: Qt.rgba(1, 1, 1, 0.3)
    }
    MouseArea {
        anchors.fill: parent
        onClicked: tile.clicked()
    }
}
