import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// The treemap of the folder shown: one tile per child of at least 1.5 %
// (at most 24), the rest behind one "other items" tile that opens a list of
// them. Folder tiles drill in, file tiles show the file in the file manager.
Item {
    id: area
    property DiskMapModel map
    // The page: its hovered URL, delete request and smaller-items flag.
    property DiskMapPageState page

    // The tile colours, by tile position modulo 8.
    readonly property var tileColors: [Qt.rgba(0.80, 0.56, 0.34, 1), Qt.rgba(0.89, 0.70, 0.43, 1),
        Qt.rgba(0.70, 0.46, 0.36, 1), Qt.rgba(0.60, 0.66, 0.50, 1), Qt.rgba(0.87, 0.62, 0.52, 1),
        Qt.rgba(0.56, 0.45, 0.38, 1), Qt.rgba(0.90, 0.78, 0.57, 1), Qt.rgba(0.66, 0.58, 0.70, 1)]

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Colors.alpha(Colors.primary, 0.025)
    }

    DiskMapTiles {
        id: tiles
        map: area.map
        areaWidth: Math.max(stage.width, 0)
        areaHeight: Math.max(stage.height, 0)
    }

    Item {
        id: stage
        objectName: "diskMapTiles"
        anchors.fill: parent
        anchors.margins: 8

        // qmllint disable unqualified
        Repeater {
            model: tiles
            delegate: DiskMapTile {
                tileColors: area.tileColors
                smallerCount: tiles.smallerCount
                page: area.page
                map: area.map
            }
        }
        // qmllint enable unqualified
    }

    Popup {
        id: smallItems
        visible: area.page.showSmallItems
        x: Math.max(0, (area.width - width) / 2)
        y: Math.max(0, (area.height - height) / 2)
        width: 340
        padding: 18
        // Escape closes only a popup that holds the keyboard.
        focus: true
        onClosed: area.page.showSmallItems = false
        background: Rectangle {
            radius: 12
            color: Theme.palette.surface
            border.width: 0.5
            border.color: Colors.alpha(Colors.base, 0.12)
        }
        Column {
            objectName: "diskMapSmallItems"
            width: smallItems.availableWidth
            spacing: 12
            Text {
                textFormat: Text.PlainText
                text: Lang.pick("较小项目（%1）", "Smaller Items (%1)").arg(tiles.smallerCount)
                font: Fonts.system(13, Font.Bold)
                color: Colors.primary
            }
            // qmllint disable unqualified
            ListView {
                width: parent.width
                height: Math.min(contentHeight, 300)
                clip: true
                spacing: 8
                model: tiles.smallerItems
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                delegate: Item {
                    id: small
                    required property var modelData
                    width: ListView.view.width
                    height: smallName.implicitHeight + 2
                    Text {
                        id: smallName
                        textFormat: Text.PlainText
                        anchors.left: parent.left
                        anchors.right: smallSize.left
                        anchors.rightMargin: 8
                        text: small.modelData.name
                        elide: Text.ElideMiddle
                        font: Fonts.system(12)
                        color: Colors.primary
                    }
                    Text {
                        id: smallSize
                        textFormat: Text.PlainText
                        anchors.right: parent.right
                        text: small.modelData.sizeText
                        font: Fonts.digits(12)
                        color: Colors.secondary
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            area.page.showSmallItems = false
                            area.map.openURL(small.modelData.url)
                        }
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
