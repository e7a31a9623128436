pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Vesk.Design
import Vesk.Capture

// The capture studio page: the header with import and capture, the library
// card beside the editor (or its empty state), the save warning, the latest
// notice and the footer; the recognised text and the Trash question as
// sheets. All state is the studio's but the Trash question.
Item {
    id: view
    required property CaptureStudio studio
    property bool confirmTrash: false
    objectName: "page_screenshots"

    Component.onDestruction: view.studio.dropCache()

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
            spacing: 18

            PageHeader {
                width: column.width
                title: Lang.pick("截图与贴图", "Capture & Pin")
                subtitle: Lang.pick("截图、标注，再贴在手边参考", "Capture, annotate and keep a reference nearby")
                VeskButton {
                    objectName: "captureImportButton"
                    text: Lang.pick("导入图片", "Import Image")
                    symbol: "photo.badge.plus"
                    enabled: !view.studio.busy
                    onClicked: importDialog.open()
                }
                VeskButton {
                    objectName: "captureRegionButton"
                    prominent: true
                    symbol: "viewfinder"
                    text: view.studio.capturing ? Lang.pick("选择区域中…", "Selecting…") : Lang.pick("截取区域", "Capture Region")
                    enabled: !view.studio.busy
                    onClicked: view.studio.captureRegion()
                }
            }

            Row {
                width: column.width
                height: 450
                spacing: 16
                CaptureLibraryCard {
                    width: 165
                    height: parent.height
                    studio: view.studio
                }
                Item {
                    width: parent.width - 165 - 16
                    height: parent.height
                    CaptureEditor {
                        anchors.fill: parent
                        visible: view.studio.hasImage
                        studio: view.studio
                        onTrashRequested: view.confirmTrash = true
                    }
                    CaptureEmptyState {
                        anchors.fill: parent
                        visible: !view.studio.hasImage
                        studio: view.studio
                    }
                }
            }

            Row {
                objectName: "captureUnsavedRow"
                visible: view.studio.hasUnsavedChanges
                width: column.width
                spacing: 8
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "exclamationmark.triangle.fill"
                    size: 12 * TextScale.current
                    color: Colors.orange
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width - retry.width - 40
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("有未保存的图库更改，退出或重启会丢失。请重试保存。",
                                    "Library changes are unsaved and will be lost on restart. Retry saving.")
                    font: Fonts.scaledSystem12
                    color: Colors.orange
                    wrapMode: Text.Wrap
                }
                VeskButton {
                    id: retry
                    text: Lang.pick("重试保存", "Retry Save")
                    enabled: !view.studio.busy
                    onClicked: view.studio.retrySave()
                }
            }

            TextEdit {
                objectName: "captureNotice"
                visible: view.studio.notice.length > 0
                width: column.width
                readOnly: true
                selectByMouse: true
                text: view.studio.notice
                font: Fonts.scaledSystem12
                color: Colors.secondary
                wrapMode: TextEdit.Wrap
            }

            Item {
                width: column.width
                height: footer.implicitHeight
                Row {
                    id: footer
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "lock"
                        size: 10.5 * TextScale.current
                        color: Colors.secondary
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: Lang.pick("原图与标注仅保存在本机", "Originals and annotations stay on this Mac")
                        font: Fonts.scaledSystem10_5
                        color: Colors.secondary
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    VeskButton {
                        objectName: "captureScreenAccess"
                        visible: view.studio.canOpenScreenCaptureSettings
                        text: Lang.pick("录屏权限设置", "Screen Capture Access")
                        font: Fonts.scaledSystem10_5
                        onClicked: view.studio.openScreenCaptureSettings()
                    }
                    VeskButton {
                        objectName: "captureClosePins"
                        visible: view.studio.pinCount > 0
                        text: Lang.pick("关闭全部贴图（", "Close Pins (") + view.studio.pinCount + Lang.pick("）", ")")
                        font: Fonts.scaledSystem10_5
                        onClicked: view.studio.closeAllPins()
                    }
                }
            }
        }
    }

    FileDialog {
        id: importDialog
        objectName: "captureImportDialog"
        // The pictures folder, not whatever folder the program was started in.
        currentFolder: view.studio.importFolder
        title: Lang.pick("导入图片", "Import Image")
        fileMode: FileDialog.OpenFile
        nameFilters: [Lang.pick("图片", "Images") + " (*.png *.jpg *.jpeg *.heic *.heif *.tif *.tiff *.gif *.bmp *.webp)"]
        onAccepted: view.studio.importUrl(importDialog.selectedFile)
    }

    CaptureTextSheet {
        studio: view.studio
    }

    PemmoDialog {
        id: trashDialog
        objectName: "captureTrashDialog"
        visible: view.confirmTrash
        symbol: "photo.on.rectangle.angled"
        tone: "caution"
        title: Lang.pick("移到废纸篓？", "Move to Trash?")
        message: Lang.pick("仅移除" + "Pemmo" + "截图库中的原图副本及标注记录。导出文件和最初导入的文件保留。",
                           "Removes the copy and annotation record in " + "Pemmo" + ". Exports and the file you originally imported are kept.")
        confirmTitle: Lang.pick("移到废纸篓", "Move to Trash")
        onCancel: view.confirmTrash = false
        onConfirm: {
            view.confirmTrash = false
            view.studio.moveCopyToTrash()
        }
    }
}
