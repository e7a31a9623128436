pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Tools

// The file workbench page: the inputs (a drop zone while there are none),
// the operation and its options, the action row, the one notice and, once a
// preview exists, its results. Everything shown follows the model; files
// dropped on the window reach the model through the window's drop handler.
Item {
    id: view
    objectName: "page_workbench"

    function chooseFiles() {
        chooser.open()
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.height + 56
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { objectName: "pageScrollBar"; policy: size < 1.0 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

        Column {
            id: column
            x: 28
            y: 28
            width: scroll.width - 56
            spacing: 16

            PageHeader {
                width: column.width
                title: Lang.pick("文件工作台", "File Workbench")
                subtitle: Lang.pick("全程本机处理，只生成副本，原文件不动",
                                    "Processed locally — only copies are created; originals stay untouched")
                Row {
                    spacing: 8
                    VeskButton {
                        objectName: "addFromShelfButton"
                        visible: FileWorkbench.shelfCount > 0
                        enabled: !FileWorkbench.busy
                        symbol: "tray"
                        text: Lang.pick("从文件架添加", "Add from Shelf")
                        onClicked: FileWorkbench.addFromShelf()
                    }
                    VeskButton {
                        objectName: "addFilesButton"
                        visible: FileWorkbench.inputCount > 0
                        enabled: !FileWorkbench.busy
                        symbol: "plus"
                        text: Lang.pick("添加文件", "Add Files")
                        onClicked: view.chooseFiles()
                    }
                }
            }

            WorkbenchInputs {
                width: column.width
                onChooseFiles: view.chooseFiles()
            }

            WorkbenchOptionsCard {
                width: column.width
            }

            Row {
                id: actions
                objectName: "workbenchActions"
                spacing: 10
                height: 34

                Spinner {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: FileWorkbench.busy
                    size: 14
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    visible: FileWorkbench.busy
                    text: Lang.pick("正在处理…", "Processing…")
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                }
                VeskButton {
                    objectName: "cancelButton"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: FileWorkbench.busy
                    enabled: FileWorkbench.canCancel
                    text: Lang.pick("取消", "Cancel")
                    onClicked: FileWorkbench.cancel()
                }
                VeskButton {
                    objectName: "generateButton"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !FileWorkbench.busy && !FileWorkbench.hasPreview
                    enabled: FileWorkbench.inputCount > 0
                    prominent: true
                    symbol: "wand.and.stars"
                    text: Lang.pick("生成预览", "Generate Preview")
                    onClicked: FileWorkbench.generate()
                }
                VeskButton {
                    objectName: "regenerateButton"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !FileWorkbench.busy && FileWorkbench.hasPreview
                    text: Lang.pick("重新生成", "Regenerate")
                    onClicked: FileWorkbench.generate()
                }
                VeskButton {
                    objectName: "exportButton"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !FileWorkbench.busy && FileWorkbench.hasPreview
                    prominent: true
                    symbol: "square.and.arrow.up"
                    text: Lang.pick("导出副本…", "Export Copies…")
                    onClicked: FileWorkbench.exportPreview()
                }
            }

            TextEdit {
                objectName: "workbenchNotice"
                width: column.width
                visible: FileWorkbench.notice.length > 0
                text: FileWorkbench.notice
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font: Fonts.scaledSystem12
                color: Colors.secondary
            }

            WorkbenchResults {
                width: column.width
                visible: FileWorkbench.hasPreview
            }
        }
    }

    // Files and folders, several at once. It opens in the documents folder,
    // not whatever folder the program was started in, and then where the
    // user last was.
    FolderPicker {
        id: chooser
        objectName: "workbenchChooser"
        currentFolder: FileWorkbench.chooseFolder
        choosesFiles: true
        title: Lang.pick("添加文件", "Add Files")
        acceptLabel: Lang.pick("添加", "Add")
        onAccepted: FileWorkbench.addInputs(chooser.selectedUrls)
    }
    FolderPicker {
        id: exportPicker
        title: Lang.pick("导出副本", "Export Copies")
        acceptLabel: Lang.pick("导出到这里", "Export Here")
        onAccepted: FileWorkbench.exportFolderChosen(exportPicker.selectedFolder)
        onRejected: FileWorkbench.exportFolderChosen("")
    }
    Connections {
        target: FileWorkbench
        function onExportFolderRequested(start: url) {
            exportPicker.currentFolder = start
            exportPicker.open()
        }
    }
}
