pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Tools

// The workbench's inputs: a dashed drop zone that opens the file chooser
// while there are none, else a card listing them in order with their
// controls. The move arrows appear for the operations whose output follows
// the list's order (merge and rename).
Item {
    id: inputs
    signal chooseFiles()

    readonly property bool ordered: FileWorkbench.operation === "mergePDF" || FileWorkbench.operation === "rename"
    implicitHeight: FileWorkbench.inputCount === 0 ? dropZone.height : listCard.implicitHeight

    AbstractButton {
        id: dropZone
        objectName: "workbenchDropZone"
        visible: FileWorkbench.inputCount === 0
        enabled: !FileWorkbench.busy
        width: inputs.width
        height: zoneContent.implicitHeight + 68
        onClicked: inputs.chooseFiles()
        Accessible.name: zoneTitle.text

        Rectangle {
            anchors.fill: parent
            radius: 18
            color: Colors.alpha(Theme.palette.accent, 0.04)
        }
        Canvas {
            anchors.fill: parent
            property color ink: Colors.alpha(Theme.palette.accent, 0.35)
            onInkChanged: requestPaint()
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                const context = getContext("2d")
                context.reset()
                context.strokeStyle = ink
                context.lineWidth = 1.5
                context.setLineDash([4, 3.33])
                context.beginPath()
                context.roundedRect(0.75, 0.75, width - 1.5, height - 1.5, 17.25, 17.25)
                context.stroke()
            }
        }
        Column {
            id: zoneContent
            anchors.centerIn: parent
            spacing: 10
            Symbol {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "doc.badge.plus"
                size: 30 * TextScale.current
                color: Theme.palette.accent
            }
            Text {
                id: zoneTitle
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: Lang.pick("把文件拖到这里，或点一下选择", "Drop files here, or click to choose")
                font: Fonts.system(12, Font.Medium)
                color: Colors.primary
            }
            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: Lang.pick("图片、PDF、任意文件或文件夹，最多 50 项",
                                "Images, PDFs, any files or folders — up to 50")
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
            }
        }
    }

    GlassCard {
        id: listCard
        objectName: "workbenchInputs"
        visible: FileWorkbench.inputCount > 0
        width: inputs.width
        padding: 20
        radius: 16

        Column {
            width: listCard.width - 40
            spacing: 10

            Item {
                width: parent.width
                height: clearButton.height
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.counted(FileWorkbench.inputCount, "%1 个文件", "%1 item", "%1 items")
                    font: Fonts.system(12, Font.DemiBold)
                    color: Colors.primary
                }
                VeskButton {
                    id: clearButton
                    objectName: "clearInputsButton"
                    anchors.right: parent.right
                    enabled: !FileWorkbench.busy
                    text: Lang.pick("清空", "Clear")
                    onClicked: FileWorkbench.clearInputs()
                }
            }

            Repeater {
                model: FileWorkbench.inputs
                delegate: Row {
                    id: row
                    required property url modelData
                    required property int index
                    readonly property string path: Files.pathOf(modelData)
                    objectName: "input_" + index
                    width: parent.width
                    spacing: 10
                    enabled: !FileWorkbench.busy

                    FileIconImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24
                        height: 24
                        path: row.path
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        width: row.width - 34 - buttons.width - 10
                        text: Files.lastComponent(row.path)
                        elide: Text.ElideMiddle
                        font: Fonts.scaledSystem12
                        color: Colors.primary
                        HoverHandler { id: nameHover }
                        ToolTip.visible: nameHover.hovered
                        ToolTip.delay: 600
                        ToolTip.text: Files.asWritten(row.path)
                    }
                    Row {
                        id: buttons
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        WorkbenchIconButton {
                            objectName: "moveUp_" + row.index
                            visible: inputs.ordered
                            enabled: row.index > 0
                            symbol: "arrow.up"
                            tip: Lang.pick("上移", "Move up")
                            onClicked: FileWorkbench.moveInput(row.index, -1)
                        }
                        WorkbenchIconButton {
                            objectName: "moveDown_" + row.index
                            visible: inputs.ordered
                            enabled: row.index < FileWorkbench.inputCount - 1
                            symbol: "arrow.down"
                            tip: Lang.pick("下移", "Move down")
                            onClicked: FileWorkbench.moveInput(row.index, 1)
                        }
                        WorkbenchIconButton {
                            objectName: "previewInput_" + row.index
                            symbol: "eye"
                            tip: Lang.pick("预览原文件", "Preview original")
                            onClicked: QuickLook.show([row.modelData], row.modelData)
                        }
                        WorkbenchIconButton {
                            objectName: "removeInput_" + row.index
                            symbol: "xmark"
                            tip: Lang.pick("移除，原文件保留", "Remove; keep original")
                            onClicked: FileWorkbench.removeInput(row.modelData)
                        }
                    }
                }
            }
        }
    }
}
