pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design
import Vesk.Monitor

// The models the local Ollama server keeps in memory, each with its unload
// button.
Rectangle {
    id: section
    required property LocalModels models
    property bool working: false
    signal unload(string name, real size)
    objectName: "releaseModels"
    height: content.height + 24
    radius: 12
    color: Colors.alpha(Colors.base, 0.03)

    Column {
        id: content
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8
        Row {
            spacing: 6
            Symbol { anchors.verticalCenter: parent.verticalCenter; name: "cpu"; size: 13; color: Colors.primary }
            Text {
                textFormat: Text.PlainText
                text: Lang.pick("本机 AI 模型", "Local AI Models")
                font: Fonts.system(12, Font.DemiBold)
                color: Colors.primary
            }
        }
        Repeater {
            model: section.models.loaded
            delegate: Item {
                id: row
                required property var modelData
                width: content.width
                height: texts.height
                Column {
                    id: texts
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        width: content.width - 110
                        text: "Ollama · " + row.modelData.name
                        elide: Text.ElideRight
                        font: Fonts.scaledSystem12
                        color: Colors.primary
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: Lang.pick("内存 / 显存 ", "Memory / VRAM ") + row.modelData.sizeText
                        font: Fonts.system(10)
                        color: Colors.secondary
                    }
                }
                VeskButton {
                    objectName: "unload_" + row.modelData.name
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("卸载模型", "Unload")
                    enabled: !section.working
                    onClicked: section.unload(row.modelData.name, row.modelData.size)
                }
            }
        }
    }
}
