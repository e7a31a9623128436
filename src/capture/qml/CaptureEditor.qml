pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Capture

// The selected image: the tools, colour, undo and redo; the canvas fitted to
// the image's aspect; and the outputs. While the studio is busy the outputs
// wait but the tools and the canvas stay usable.
Column {
    id: editor
    required property CaptureStudio studio
    signal trashRequested()
    spacing: 12

    readonly property var colorChoices: [
        { name: "red", title: Lang.pick("红", "Red") },
        { name: "yellow", title: Lang.pick("黄", "Yellow") },
        { name: "white", title: Lang.pick("白", "White") }
    ]

    Item {
        width: editor.width
        height: toolRow.implicitHeight
        Row {
            id: toolRow
            spacing: 8
            Repeater {
                model: editor.studio.tools
                delegate: VeskButton {
                    required property var modelData
                    objectName: "captureTool_" + modelData.name
                    text: modelData.title
                    symbol: modelData.symbol
                    font: Fonts.scaledSystem12
                    labelColor: editor.studio.tool === modelData.name ? Theme.palette.accent : Colors.secondary
                    onClicked: editor.studio.tool = modelData.name
                }
            }
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: toolRow.verticalCenter
            spacing: 8
            // The colour: a small button with the current name that opens
            // the three choices.
            VeskButton {
                id: colorPicker
                objectName: "captureColor"
                width: 65
                font: Fonts.scaledSystem12
                text: editor.colorChoices[Math.max(0, editor.colorChoices.findIndex(choice => choice.name === editor.studio.color))].title + " ▾"
                Accessible.name: Lang.pick("颜色", "Color")
                onClicked: colorMenu.popup(colorPicker, 0, colorPicker.height)
                Menu {
                    id: colorMenu
                    Repeater {
                        model: editor.colorChoices
                        delegate: MenuItem {
                            required property var modelData
                            text: modelData.title
                            checkable: true
                            checked: editor.studio.color === modelData.name
                            onTriggered: editor.studio.color = modelData.name
                        }
                    }
                }
            }
            VeskButton {
                objectName: "captureUndo"
                symbol: "arrow.uturn.backward"
                enabled: editor.studio.markCount > 0
                ToolTip.visible: hovered
                ToolTip.text: Lang.pick("撤销标注", "Undo annotation")
                onClicked: editor.studio.undo()
            }
            VeskButton {
                objectName: "captureRedo"
                symbol: "arrow.uturn.forward"
                enabled: editor.studio.canRedo
                ToolTip.visible: hovered
                ToolTip.text: Lang.pick("重做标注", "Redo annotation")
                onClicked: editor.studio.redo()
            }
        }
    }

    Rectangle {
        id: area
        width: editor.width
        height: Math.max(260, editor.height - toolRow.implicitHeight - actions.height - 2 * editor.spacing)
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.06)
        // The selected record's pixel size gives the canvas its aspect.
        readonly property var current: {
            const list = editor.studio.records
            for (let i = 0; i < list.length; ++i)
                if (list[i].id === editor.studio.selectedID)
                    return list[i]
            return null
        }
        readonly property real aspect: area.current && area.current.height > 0 ? area.current.width / area.current.height : 1
        CaptureCanvas {
            objectName: "captureCanvas"
            studio: editor.studio
            width: Math.min(area.aspect * area.height, area.width)
            height: width / area.aspect
            anchors.centerIn: parent
        }
    }

    Item {
        id: actions
        width: editor.width
        height: actionRow.implicitHeight
        enabled: !editor.studio.busy
        Row {
            id: actionRow
            spacing: 8
            VeskButton {
                anchors.verticalCenter: parent.verticalCenter
                objectName: "capturePin"
                prominent: true
                symbol: "pin"
                text: Lang.pick("悬浮贴图", "Pin")
                onClicked: editor.studio.pinSelected()
            }
            VeskButton {
                anchors.verticalCenter: parent.verticalCenter
                objectName: "captureCopy"
                symbol: "doc.on.doc"
                text: Lang.pick("复制", "Copy")
                onClicked: editor.studio.copyFlattened()
            }
            Repeater {
                model: [
                    { key: "captureText", symbol: "text.viewfinder", tip: Lang.pick("提取文字", "Extract Text") },
                    { key: "captureExport", symbol: "square.and.arrow.up", tip: Lang.pick("导出 PNG", "Export PNG") },
                    { key: "captureShelf", symbol: "tray", tip: Lang.pick("加入文件架", "Add to File Shelf") }
                ]
                delegate: ToolButton {
                    id: iconButton
                    required property var modelData
                    objectName: modelData.key
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.name: modelData.tip
                    ToolTip.visible: hovered
                    ToolTip.text: modelData.tip
                    background: Rectangle { radius: 6; color: iconButton.hovered ? Colors.alpha(Colors.base, 0.08) : "transparent" }
                    contentItem: Symbol { name: iconButton.modelData.symbol; size: 18; color: Colors.primary }
                    onClicked: {
                        if (modelData.key === "captureText")
                            editor.studio.recognizeSelectedText()
                        else if (modelData.key === "captureExport")
                            editor.studio.exportFlattened()
                        else
                            editor.studio.addToShelf()
                    }
                }
            }
        }
        ToolButton {
            id: trashButton
            objectName: "captureTrash"
            anchors.right: parent.right
            anchors.verticalCenter: actionRow.verticalCenter
            Accessible.name: Lang.pick("将截图副本移到废纸篓", "Move screenshot copy to Trash")
            ToolTip.visible: hovered
            ToolTip.text: trashButton.Accessible.name
            background: Rectangle { radius: 6; color: trashButton.hovered ? Colors.alpha(Colors.base, 0.08) : "transparent" }
            contentItem: Symbol { name: "trash"; size: 18; color: Colors.primary }
            onClicked: editor.trashRequested()
        }
    }
}
