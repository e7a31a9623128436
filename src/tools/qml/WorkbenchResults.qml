pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Tools

// The results of a preview: how many, the sizes in and out, and one row per
// produced file with its thumbnail, detail, size and a preview button. After
// an export the exported files can be shown in the file manager.
GlassCard {
    id: card
    objectName: "workbenchResults"
    padding: 20
    radius: 16

    Column {
        width: card.width - 40
        spacing: 12

        Row {
            spacing: 10
            height: 26
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("结果预览 · ", "Preview · ") + FileWorkbench.outputs.length
                font: Fonts.system(13, Font.DemiBold)
                color: Colors.primary
            }
            VeskButton {
                objectName: "showExportedButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: FileWorkbench.exported.length > 0
                text: Lang.pick("在 Finder 查看", "Show in Finder")
                onClicked: FileWorkbench.showExported()
            }
            VeskButton {
                objectName: "sendToShelfButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: FileWorkbench.exported.length > 0
                text: Lang.pick("加入文件架", "Add to Shelf")
                onClicked: FileWorkbench.sendExportedToShelf()
            }
        }

        Text {
            textFormat: Text.PlainText
            objectName: "workbenchSizes"
            text: Lang.pick("输入 ", "Input ") + Lang.formatBytes(FileWorkbench.inputBytes)
                  + Lang.pick(" → 输出 ", " → Output ") + Lang.formatBytes(FileWorkbench.outputBytes)
            font: Fonts.scaledSystem10_5
            color: Colors.secondary
        }

        Repeater {
            model: FileWorkbench.outputs
            delegate: Row {
                id: row
                required property var modelData
                required property int index
                objectName: "output_" + index
                width: parent.width
                spacing: 12

                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 60
                    height: 44
                    ThumbnailImage {
                        id: thumbnail
                        anchors.fill: parent
                        radius: 6
                        source: row.modelData.url
                    }
                    FileIconImage {
                        anchors.centerIn: parent
                        visible: thumbnail.status === ThumbnailImage.Failed
                        width: 32
                        height: 32
                        path: row.modelData.path
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.width - 72 - sizeText.width - previewButton.width - 24
                    spacing: 3
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: row.modelData.name
                        elide: Text.ElideMiddle
                        font: Fonts.scaledSystem12
                        color: Colors.primary
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: row.modelData.detail
                        elide: Text.ElideRight
                        font: Fonts.scaledSystem10_5
                        color: Colors.secondary
                    }
                }
                Text {
                    id: sizeText
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.formatBytes(row.modelData.bytes)
                    font: Fonts.scaledSystem11
                    color: Colors.secondary
                }
                VeskButton {
                    id: previewButton
                    objectName: "previewOutput_" + row.index
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("预览", "Preview")
                    onClicked: QuickLook.show(FileWorkbench.outputUrls, row.modelData.url)
                }
            }
        }
    }
}
