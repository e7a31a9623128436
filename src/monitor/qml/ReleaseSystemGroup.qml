pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design
import Vesk.Monitor

// The system's busy processes, folded at first: shown, never chosen.
Rectangle {
    id: group
    required property ReleaseSheet release
    objectName: "releaseSystemGroup"
    height: content.height + 24
    radius: 12
    color: Colors.alpha(Colors.base, 0.03)

    Column {
        id: content
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8
        Item {
            width: parent.width
            height: label.height
            Row {
                id: label
                spacing: 6
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: group.release.showSystem ? "chevron.down" : "chevron.right"
                    size: 10
                    color: Colors.secondary
                }
                Symbol { anchors.verticalCenter: parent.verticalCenter; name: "lock.shield"; size: 13; color: Colors.primary }
                Text {
                    textFormat: Text.PlainText
                    text: Lang.pick("系统进程 · ", "System Processes · ") + group.release.systemRows.length
                    font: Fonts.scaledSystem12
                    color: Colors.primary
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.right: parent.right
                text: Lang.pick("受保护，仅查看", "Protected, view only")
                font: Fonts.scaledSystem12
                color: Colors.secondary
            }
            TapHandler { onTapped: group.release.showSystem = !group.release.showSystem }
        }
        Repeater {
            model: group.release.showSystem ? group.release.systemRows : []
            delegate: Item {
                id: row
                required property var modelData
                width: content.width
                height: 18
                Row {
                    spacing: 6
                    anchors.verticalCenter: parent.verticalCenter
                    Symbol { anchors.verticalCenter: parent.verticalCenter; name: "lock.fill"; size: 10; color: Colors.secondary }
                    Text {
                        textFormat: Text.PlainText
                        width: content.width - 200
                        text: row.modelData.name
                        elide: Text.ElideMiddle
                        font: Fonts.scaledSystem12
                        color: Colors.primary
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.right: gpuText.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.cpuText
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                }
                Text {
                    id: gpuText
                    textFormat: Text.PlainText
                    width: 70
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignRight
                    text: row.modelData.gpuText
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                }
            }
        }
    }
}
