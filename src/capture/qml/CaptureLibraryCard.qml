pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Capture

// The library: "Local Library · n/30" and one row per record, newest
// first, with its thumbnail, title and pixel size; a row selects its record.
GlassCard {
    id: card
    required property CaptureStudio studio
    padding: 12
    radius: 16

    Column {
        width: card.width - 24
        height: card.height - 24
        spacing: 10

        Text {
            id: heading
            textFormat: Text.PlainText
            objectName: "captureLibraryHeading"
            text: Lang.pick("本机截图库", "Local Library") + " · " + card.studio.count + "/30"
            font: Fonts.system(10.5, Font.DemiBold)
            color: Colors.secondary
        }
        Text {
            id: emptyText
            textFormat: Text.PlainText
            visible: card.studio.count === 0
            text: Lang.pick("尚无截图", "No images yet")
            font: Fonts.scaledSystem10_5
            color: Colors.tertiary
        }
        ListView {
            id: list
            width: parent.width
            height: parent.height - heading.height - 10 - (emptyText.visible ? emptyText.height + 10 : 0)
            clip: true
            spacing: 8
            model: card.studio.records
            ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
            delegate: Item {
                id: row
                required property var modelData
                width: list.width
                height: rowColumn.height + 16
                readonly property bool selected: row.modelData.id === card.studio.selectedID
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: row.selected ? Colors.alpha(Theme.palette.accent, 0.16) : "transparent"
                }
                Column {
                    id: rowColumn
                    x: 8
                    y: 8
                    width: parent.width - 16
                    spacing: 6
                    CaptureImageView {
                        id: thumb
                        width: parent.width
                        height: 65
                        visible: thumb.hasImage
                        image: card.studio.thumbnailImage(row.modelData.id)
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: row.modelData.title
                        font: Fonts.system(10.5, Font.Medium)
                        color: Colors.primary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: row.modelData.width + " × " + row.modelData.height
                        font: Fonts.scaledSystem10
                        color: Colors.secondary
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: card.studio.selectedID = row.modelData.id
                }
            }
        }
    }
}
