import QtQuick
import QtQuick.Controls.Basic
import Vesk.Design
import Vesk.Notch

// The shelf page: the parked files, each draggable out as a copy, shown in
// the file manager, its path copied or its reference removed.
Item {
    id: shelf

    property bool showsBack: false

    signal back

    // The rows the page makes room for: a second row shows whole too, below
    // the header, the workbench button, the notice and the footer; the
    // panel grows to it (the full layout's housing plus 190 points leaves
    // less than one row, cut through its middle under a notice). Further
    // rows scroll.
    readonly property int rowsShown: Math.min(FileShelfPage.count, 2)
    implicitHeight: rowsShown === 0 ? 0
                    : header.height + 20 + footer.implicitHeight + (workbench.visible ? workbench.height + 10 : 0)
                      + (notice.visible ? notice.implicitHeight + 10 : 0) + rowsShown * 40 + (rowsShown - 1) * 6 + 15

    // An original moved or deleted while the shelf waits shows as such when
    // the panel opens on the page, and within a second while it is open.
    Timer {
        interval: 1000
        repeat: true
        triggeredOnStart: true
        running: shelf.visible && FileShelfPage.count > 0
        onTriggered: FileShelfPage.recheck()
    }

    Column {
        anchors.fill: parent
        anchors.bottomMargin: 15
        spacing: 10

        Row {
            id: header
            width: parent.width
            height: 26
            spacing: 8

            Item {
                visible: shelf.showsBack
                width: 24
                height: 24
                Accessible.role: Accessible.Button
                Accessible.name: Lang.pick("返回仪表", "Back to dashboard")
                Symbol {
                    anchors.centerIn: parent
                    name: "chevron.left"
                    size: 12
                    color: "white"
                }
                MouseArea {
                    id: backArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: shelf.back()
                }
                ToolTip.visible: backArea.containsMouse
                ToolTip.delay: 500
                ToolTip.text: Lang.pick("返回仪表", "Back to dashboard")
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("文件架", "File Shelf")
                font.pointSize: 13
                font.weight: Font.DemiBold
                color: "white"
            }
            Text {
                textFormat: Text.PlainText
                objectName: "shelfCounter"
                anchors.verticalCenter: parent.verticalCenter
                text: FileShelfPage.count + "/" + FileShelfPage.capacity
                font.pointSize: 11
                color: Qt.rgba(1, 1, 1, 0.55)
            }
            Item {
                width: Math.max(0, header.width - x - dragAll.width - clearButton.width - 16)
                height: 1
            }
            Rectangle {
                id: dragAll
                objectName: "shelfDragAll"
                visible: FileShelfPage.count > 0
                anchors.verticalCenter: parent.verticalCenter
                width: dragAllRow.implicitWidth + 16
                height: dragAllRow.implicitHeight + 8
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.1)
                Row {
                    id: dragAllRow
                    anchors.centerIn: parent
                    spacing: 4
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "square.and.arrow.up"
                        size: 11
                        color: "white"
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: Lang.pick("全部拖出", "Drag All")
                        font.pointSize: 11
                        color: "white"
                    }
                }
                ShelfDragSource {
                    anchors.fill: parent
                    urls: FileShelfPage.allUrls
                }
                HoverHandler {
                    id: dragAllHover
                }
                ToolTip.visible: dragAllHover.hovered
                ToolTip.delay: 500
                ToolTip.text: Lang.pick("拖动这里可复制全部可用文件", "Drag here to copy all available files")
            }
            Text {
                id: clearButton
                textFormat: Text.PlainText
                objectName: "shelfClear"
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("清空暂存", "Clear Shelf")
                font.pointSize: 11
                enabled: FileShelfPage.count > 0
                color: enabled ? "white" : Qt.rgba(1, 1, 1, 0.35)
                MouseArea {
                    anchors.fill: parent
                    enabled: parent.enabled
                    onClicked: FileShelfPage.clear()
                }
                HoverHandler {
                    id: clearHover
                }
                ToolTip.visible: clearHover.hovered
                ToolTip.delay: 500
                ToolTip.text: Lang.pick("仅移除文件入口，原文件保留", "Removes references only; originals stay in place")
            }
        }

        Rectangle {
            id: workbench
            objectName: "shelfWorkbench"
            visible: FileShelfPage.count > 0
            width: parent.width
            height: workbenchRow.implicitHeight + 14
            radius: 8
            color: Qt.rgba(1, 1, 1, 0.12)
            Accessible.role: Accessible.Button
            Accessible.name: workbenchText.text
            Row {
                id: workbenchRow
                anchors.centerIn: parent
                spacing: 6
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "doc.badge.gearshape"
                    size: 12
                    color: "white"
                }
                Text {
                    id: workbenchText
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("在工作台处理文件", "Process in Workbench")
                    font.pointSize: 12
                    font.weight: Font.Medium
                    color: "white"
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: FileShelfPage.processInWorkbench()
            }
        }

        ListView {
            id: list
            objectName: "shelfList"
            visible: FileShelfPage.count > 0
            width: parent.width
            height: parent.height - header.height - (notice.visible ? notice.implicitHeight + 10 : 0)
                    - footer.implicitHeight - 20 - (workbench.visible ? workbench.height + 10 : 0)
            spacing: 6
            clip: true
            model: FileShelfPage.rows
            ScrollBar.vertical: ScrollBar {}

            delegate: Rectangle {
                id: row
                required property var modelData
                objectName: "shelfRow"

                width: ListView.view.width
                height: 40
                radius: 9
                color: Qt.rgba(1, 1, 1, 0.08)

                Item {
                    id: dragArea
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 16 - buttons.width - 8
                    height: 32

                    // The desktop's icon of the file; the kit's symbol where
                    // the desktop has none.
                    FileIconImage {
                        id: icon
                        objectName: "shelfRowIcon"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 26
                        height: 26
                        path: row.modelData.path
                        Symbol {
                            anchors.centerIn: parent
                            visible: icon.empty
                            name: icon.folder ? "folder" : "doc"
                            size: 22
                            color: Qt.rgba(1, 1, 1, 0.8)
                        }
                    }
                    Column {
                        anchors.left: icon.right
                        anchors.leftMargin: 8
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: row.modelData.name
                            font.pointSize: 12
                            font.weight: Font.Medium
                            color: "white"
                            elide: Text.ElideMiddle
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "shelfRowDetail"
                            width: parent.width
                            text: row.modelData.exists ? row.modelData.folder
                                                       : Lang.pick("原文件已移动或不可用", "Original moved or unavailable")
                            font.pointSize: 10
                            color: row.modelData.exists ? Qt.rgba(1, 1, 1, 0.55) : "orange"
                            elide: Text.ElideMiddle
                        }
                    }
                    ShelfDragSource {
                        objectName: "shelfRowDrag"
                        anchors.fill: parent
                        urls: [row.modelData.url]
                    }
                    HoverHandler {
                        id: rowHover
                    }
                    ToolTip.visible: rowHover.hovered
                    ToolTip.delay: 500
                    ToolTip.text: Files.asWritten(Lang.pick("拖到其他应用：", "Drag to another app: ") + row.modelData.path)
                }

                Row {
                    id: buttons
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Repeater {
                        model: [
                            { "symbol": "folder", "key": "reveal", "label": Lang.pick("在 Finder 中显示", "Show in Finder"),
                              "help": Lang.pick("在 Finder 中显示", "Show in Finder") },
                            { "symbol": "link", "key": "copy", "label": Lang.pick("复制路径", "Copy Path"),
                              "help": Lang.pick("复制路径", "Copy Path") },
                            { "symbol": "xmark", "key": "remove", "label": Lang.pick("移除暂存", "Remove Reference"),
                              "help": Lang.pick("移除暂存，保留原文件", "Remove reference; keep original") }
                        ]
                        delegate: Item {
                            id: button
                            required property var modelData
                            objectName: "shelf_" + modelData.key
                            width: 22
                            height: 22
                            Accessible.role: Accessible.Button
                            Accessible.name: modelData.label + " " + row.modelData.name // qmllint disable unqualified
                            Symbol {
                                anchors.centerIn: parent
                                name: button.modelData.symbol
                                size: 12
                                color: Qt.rgba(1, 1, 1, 0.75)
                            }
                            ToolTip.visible: buttonArea.containsMouse
                            ToolTip.delay: 500
                            ToolTip.text: modelData.help
                            MouseArea {
                                id: buttonArea
                                anchors.fill: parent
                                hoverEnabled: true
                                onClicked: {
                                    // qmllint disable unqualified
                                    const id = row.modelData.id;
                                    // qmllint enable unqualified
                                    if (button.modelData.key === "reveal")
                                        FileShelfPage.revealInFinder(id);
                                    else if (button.modelData.key === "copy")
                                        FileShelfPage.copyPath(id);
                                    else
                                        FileShelfPage.removeReference(id);
                                }
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            id: empty
            objectName: "shelfEmpty"
            visible: FileShelfPage.count === 0
            width: parent.width
            height: parent.height - header.height - (notice.visible ? notice.implicitHeight + 10 : 0)
                    - footer.implicitHeight - 20
            radius: 16
            color: Qt.rgba(1, 1, 1, 0.025)
            border.color: Qt.rgba(1, 1, 1, 0.15)
            border.width: 1

            Column {
                objectName: "shelfEmptyContent"
                anchors.centerIn: parent
                spacing: 8
                // The open panel leaves the box less height than the picture
                // and both lines need: then the lines show alone rather than
                // running over the box's edge.
                Rectangle {
                    objectName: "shelfEmptyPicture"
                    visible: empty.height - 8 >= height + 2 * parent.spacing + emptyHint.implicitHeight
                             + emptyMore.implicitHeight
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 56
                    height: 56
                    radius: 16
                    color: Qt.rgba(Theme.notchAccent.r, Theme.notchAccent.g, Theme.notchAccent.b, 0.1)
                    Symbol {
                        anchors.centerIn: parent
                        name: "tray.and.arrow.down"
                        size: 30
                        color: Theme.notchAccent
                    }
                }
                Text {
                    id: emptyHint
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Lang.pick("把文件拖到刘海，切换应用后再拖出去", "Drop files here, switch apps, then drag them out")
                    font.pointSize: 12
                    font.weight: Font.Medium
                    color: "white"
                }
                Text {
                    id: emptyMore
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Lang.pick("支持多个文件和文件夹", "Supports multiple files and folders")
                    font.pointSize: 11
                    color: Qt.rgba(1, 1, 1, 0.55)
                }
            }
        }

        Text {
            id: notice
            textFormat: Text.PlainText
            objectName: "shelfNotice"
            width: parent.width
            visible: FileShelfPage.notice !== ""
            text: FileShelfPage.notice
            font.pointSize: 10
            color: "orange"
        }
        Text {
            id: footer
            textFormat: Text.PlainText
            width: parent.width
            text: Lang.pick("仅本次运行暂存入口，退出即清空；原文件不移动、不删除。",
                            "References last until quit. Originals are never moved or deleted.")
            font.pointSize: 10
            color: Qt.rgba(1, 1, 1, 0.65)
            elide: Text.ElideRight
        }
    }
}
