pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Photos

// The folders to search, as chips with a remove cross, the add button, the
// strictness slider and, after the first search, "Find Again".
GlassCard {
    id: bar
    property SimilarModel similar
    padding: 14
    radius: 16

    Item {
        width: parent.width
        height: Math.max(chips.height, controls.height)

        Flow {
            id: chips
            anchors.left: parent.left
            anchors.right: controls.left
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14
            Repeater {
                model: bar.similar.roots
                delegate: Row {
                    id: chip
                    required property string modelData
                    objectName: "folderChip"
                    spacing: 4
                    height: 22
                    Symbol { anchors.verticalCenter: parent.verticalCenter; name: "folder.fill"; size: Fonts.px(12); color: Theme.palette.accent }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: Files.lastComponent(chip.modelData)
                        font: Fonts.scaledSystem12
                        color: Colors.primary
                        HoverHandler { id: chipHover }
                        ToolTip.visible: chipHover.hovered
                        ToolTip.text: Files.asWritten(chip.modelData)
                    }
                    Item {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16; height: 16
                        Accessible.role: Accessible.Button
                        Accessible.name: Lang.pick("移除 ", "Remove ") + chip.modelData
                        Symbol { anchors.centerIn: parent; name: "xmark.circle.fill"; size: Fonts.px(12); color: Colors.secondary }
                        TapHandler { onTapped: bar.similar.removeRoot(chip.modelData) }
                    }
                }
            }
            VeskButton {
                objectName: "addFolderButton"
                symbol: "plus"
                Accessible.name: Lang.pick("添加文件夹", "Add Folder")
                onClicked: chooser.choose(bar.similar.homeFolder())
            }
        }

        Row {
            id: controls
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14
            Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: Lang.pick("宽松", "Loose"); font: Fonts.scaledSystem10_5; color: Colors.secondary }
            Slider {
                objectName: "strictnessSlider"
                anchors.verticalCenter: parent.verticalCenter
                width: 120
                from: 0; to: 1
                value: bar.similar.strictness
                onMoved: bar.similar.strictness = value
            }
            Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: Lang.pick("严格", "Strict"); font: Fonts.scaledSystem10_5; color: Colors.secondary }
            VeskButton {
                objectName: "findAgainButton"
                visible: bar.similar.scannedOnce
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("重新查找", "Find Again")
                symbol: "arrow.clockwise"
                enabled: !bar.similar.scanning && bar.similar.roots.length > 0
                onClicked: bar.similar.startScan()
            }
        }
    }

    ChooseFolderPanel {
        id: chooser
        onChosen: path => bar.similar.addRoot(path)
    }
}
