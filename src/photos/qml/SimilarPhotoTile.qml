import QtQuick
import QtQuick.Controls
import Vesk.Design

// One photo of a group: the thumbnail (click marks or unmarks it; red border
// when marked, accent border on the suggested keeper), the eye preview, the
// name, size and the verdict, and a menu with Quick Look and Show in Finder.
Column {
    id: tile
    // { url, path, name, dimensions, sizeText, selected, keeper, distance }
    property var photo: ({})
    signal toggled()
    objectName: "similarTile"
    spacing: 4

    readonly property bool marked: !!tile.photo.selected
    readonly property bool keeper: !!tile.photo.keeper

    Item {
        width: 130; height: 130

        Item {
            id: thumbButton
            objectName: "similarThumb"
            anchors.fill: parent
            Accessible.role: Accessible.Button
            Accessible.name: Lang.english
                             ? tile.photo.name + ", " + tile.photo.dimensions + ", " + (tile.marked ? "marked for deletion" : "kept")
                             : tile.photo.name + "，" + tile.photo.dimensions + "，" + (tile.marked ? "已选择删除" : "保留")
            Thumbnail { anchors.fill: parent; url: tile.photo.url; size: 130; fallback: "doc.fill" }
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: "transparent"
                border.width: 3
                border.color: tile.marked ? Colors.red : (tile.keeper ? Theme.palette.accent : "transparent")
            }
            Rectangle {
                x: 6; y: 6
                width: markSymbol.width; height: width
                radius: width / 2
                color: tile.marked ? Colors.red : Colors.alpha("white", 0.6)
                Symbol {
                    id: markSymbol
                    anchors.centerIn: parent
                    name: tile.marked ? "trash.circle.fill" : "circle"
                    size: Fonts.px(17)
                    color: "white"
                }
            }
            TapHandler {
                acceptedButtons: Qt.LeftButton
                onTapped: tile.toggled()
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: menu.popup()
            }
        }

        Item {
            objectName: "similarEye"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 6
            width: eye.width; height: eye.height
            Rectangle { anchors.fill: parent; radius: width / 2; color: Colors.alpha("black", 0.45) }
            Symbol { id: eye; name: "eye.circle.fill"; size: Fonts.px(17); color: "white" }
            HoverHandler { id: eyeHover }
            ToolTip.visible: eyeHover.hovered
            ToolTip.text: Lang.pick("预览原图", "Preview")
            // Takes the press for itself, so the thumbnail under it does not
            // toggle the mark as well.
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: QuickLook.show([tile.photo.url], tile.photo.url)
            }
        }

        Menu {
            id: menu
            MenuItem {
                text: Lang.pick("快速预览", "Quick Look")
                onTriggered: QuickLook.show([tile.photo.url], tile.photo.url)
            }
            MenuItem {
                text: Lang.pick("在访达中显示", "Show in Finder")
                onTriggered: Files.reveal(tile.photo.url)
            }
        }
    }

    Text {
        textFormat: Text.PlainText
        width: 130
        text: tile.photo.name
        font: Fonts.scaledSystem10_5
        color: Colors.primary
        elide: Text.ElideMiddle
        maximumLineCount: 1
    }
    Text {
        textFormat: Text.PlainText
        width: 130
        text: tile.photo.dimensions.length > 0 ? tile.photo.dimensions + " · " + tile.photo.sizeText : tile.photo.sizeText
        font: Fonts.digits(10)
        color: Colors.secondary
        elide: Text.ElideRight
    }
    Text {
        textFormat: Text.PlainText
        objectName: "similarVerdict"
        width: 130
        // Word joiners (U+2060) keep 分辨率最高 whole, so a second line
        // starts at the bracket rather than with its last character.
        text: tile.keeper ? Lang.pick("建议保留（分\u2060辨\u2060率\u2060最\u2060高）", "Suggested keep")
                          : (tile.photo.distance < 0.15 ? Lang.pick("几乎一样", "Nearly identical") : Lang.pick("相似", "Similar"))
        font: Fonts.system(10, tile.keeper ? Font.Bold : Font.Normal)
        color: tile.keeper ? Theme.palette.accent : Colors.secondary
        // The keeper's verdict is the longest line of the tile (Chinese,
        // large text): it takes a second line rather than losing its end.
        wrapMode: Text.Wrap
    }
}
