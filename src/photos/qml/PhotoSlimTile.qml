import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Photos

// One file of the grid: its picture with the mark, name and "<size> · <date>";
// a tap marks or unmarks it; the menu shows it in the file manager or opens it.
Item {
    id: tile
    required property url url
    required property string path
    required property string name
    required property string caption
    required property bool selected
    property PhotoSlimModel slim
    objectName: "slimTile"
    width: 150
    height: 190

    Rectangle {
        x: 0; y: 0
        width: parent.width - 10
        height: parent.height - 10
        radius: 14
        color: tile.selected ? Colors.alpha(Theme.palette.accent, 0.12) : "transparent"

        Column {
            x: 6; y: 6
            width: parent.width - 12
            spacing: 4
            Item {
                width: 132; height: 132
                Thumbnail { anchors.fill: parent; url: tile.url; size: 132; fallback: "doc.fill" }
                Symbol {
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 6
                    name: tile.selected ? "checkmark.circle.fill" : "circle"
                    size: Fonts.px(15)
                    color: tile.selected ? Theme.palette.accent : "white"
                }
            }
            Text { textFormat: Text.PlainText; width: parent.width; text: tile.name; font: Fonts.scaledSystem10_5; color: Colors.primary; elide: Text.ElideMiddle; maximumLineCount: 1 }
            Text { textFormat: Text.PlainText; width: parent.width; text: tile.caption; font: Fonts.scaledSystem10; color: Colors.secondary; elide: Text.ElideRight }
        }
        TapHandler {
            acceptedButtons: Qt.LeftButton
            onTapped: tile.slim.toggle(tile.path)
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: menu.popup()
        }
        Menu {
            id: menu
            MenuItem { text: Lang.pick("在访达中显示", "Show in Finder"); onTriggered: Files.reveal(tile.url) }
            MenuItem { text: Lang.pick("快速查看", "Quick Look"); onTriggered: Qt.openUrlExternally(tile.url) }
        }
    }
}
