import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// The large and duplicate files page: start, scanning, no results or the
// category list beside the file list, with the action bar under it and the
// question asked before a removal over it.
Item {
    id: view
    property BigFilesModel bigFiles
    property bool confirmPermanent: false
    property bool confirmTrash: false
    objectName: "page_largeFiles"

    // Selected files that the list shown now does not show (another
    // category's files, or copies in the duplicate groups): the count says so.
    readonly property int hiddenCount: view.bigFiles.hiddenSelectedCount
    readonly property string selectionInfo: {
        const n = view.bigFiles.selectedCount
        const s = view.bigFiles.selectedBytesText
        const h = view.hiddenCount
        return Lang.english
            ? n + " selected" + (h > 0 ? " (" + h + " not in this list)" : "") + " · " + s
              + (view.bigFiles.permanent ? " · permanent, can't be undone" : " · goes to Trash, undoable")
            : "已选 " + n + " 个" + (h > 0 ? "（" + h + " 个不在当前列表）" : "") + " · " + s
              + (view.bigFiles.permanent ? " · 永久删除，不能撤销" : " · 进废纸篓，可撤销")
    }
    // "1 file", "2 files": the English questions before a removal.
    readonly property string fileCountText: view.bigFiles.selectedCount + (view.bigFiles.selectedCount === 1 ? " file" : " files")
    readonly property string hiddenSentence: view.hiddenCount > 0
        ? Lang.pick("其中 " + view.hiddenCount + " 个不在当前列表里。", view.hiddenCount === 1 ? (view.bigFiles.selectedCount === 1 ? " It is not in the list shown now." : " 1 of them is not in the list shown now.")
                                                     : " " + view.hiddenCount + " of them are not in the list shown now.")
        : ""

    // Shown: a page that never scanned starts its scan (after its first frame).
    Component.onCompleted: view.bigFiles.pageShown()

    // Every removal asks first, as removals elsewhere do; a permanent one
    // says that it cannot be undone.
    function requestDelete() {
        if (view.bigFiles.permanent)
            confirmPermanent = true
        else
            confirmTrash = true
    }

    // The lists of results keep at least this height: where the header
    // leaves them less (a small window, large text), the page above the
    // action bar scrolls.
    readonly property real listMinHeight: 300

    Flickable {
        id: scroll
        objectName: "bigFilesScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.y + body.height
        interactive: contentHeight > height
        clip: interactive
        boundsBehavior: Flickable.StopAtBounds

        PageHeader {
            id: header
            x: 28; y: 28
            width: view.width - 56
            title: Lang.pick("大文件与重复", "Large & Duplicates")
            subtitle: view.bigFiles.permanent
                      ? Lang.pick("常用位置里的大文件和重复文件，点文件名可预览", "Large and duplicate files in common folders; click a name to preview")
                      : Lang.pick("常用位置里的大文件和重复文件，点文件名可预览；删除后进废纸篓，可撤销", "Large and duplicate files; click a name to preview. Deleted files go to the Trash")
            LocationMenu { bigFiles: view.bigFiles }
            VeskButton {
                objectName: "rescanButton"
                visible: view.bigFiles.scannedOnce && !view.bigFiles.scanning
                text: Lang.pick("重新扫描", "Rescan")
                symbol: "arrow.clockwise"
                onClicked: view.bigFiles.startScan()
            }
        }

        Row {
            id: warning
            objectName: "coverageWarning"
            x: 28
            anchors.top: header.bottom
            anchors.topMargin: visible ? 10 : 0
            height: visible ? implicitHeight : 0
            visible: view.bigFiles.partial
            spacing: 6
            Symbol { anchors.verticalCenter: parent.verticalCenter; name: "exclamationmark.triangle"; size: Fonts.px(12); color: Colors.orange }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: view.bigFiles.coverageSummary
                font: Fonts.system(12)
                color: Colors.orange
                HoverHandler { id: warningHover }
                ToolTip.visible: warningHover.hovered && view.bigFiles.coverageDetail.length > 0
                ToolTip.text: view.bigFiles.coverageDetail
            }
        }

        Item {
            id: body
            anchors.top: warning.bottom
            anchors.topMargin: 20
            anchors.left: parent.left
            anchors.right: parent.right
            height: Math.max(results.visible ? view.listMinHeight + 92 : 0, view.height - y)

            ScanningView {
                objectName: "bigFilesScanning"
                visible: view.bigFiles.scanning
                anchors.fill: parent
                anchors.bottomMargin: 40
                title: Lang.pick("正在查找大文件和重复文件…", "Looking for large and duplicate files…")
                detail: view.bigFiles.status
                color: Theme.palette.accent
            }

            ResultSummaryView {
                objectName: "bigFilesEmpty"
                visible: !view.bigFiles.scanning && view.bigFiles.scannedOnce && !view.bigFiles.hasResults
                anchors.fill: parent
                title: view.bigFiles.partial
                       ? Lang.pick("扫描未完成，已检查范围内没有发现结果", "Partial scan — no results in the checked locations")
                       : Lang.pick("没有发现大于 " + view.bigFiles.minSizeMB + " MB 的文件，也没有重复文件", "No files over " + view.bigFiles.minSizeMB + " MB and no duplicates")
                lines: [Lang.pick("可以在右上角「位置」里加更多文件夹，或调小大小", "Add folders or lower the size under Location")]
            }

            StartView {
                objectName: "bigFilesStart"
                visible: !view.bigFiles.scanning && !view.bigFiles.scannedOnce
                anchors.fill: parent
                symbol: "shippingbox"
                color: Theme.palette.accent
                title: Lang.pick("大文件与重复文件", "Large & Duplicate Files")
                detail: Lang.english
                        ? "Checks: " + view.bigFiles.checkedFolders + ". Nothing is deleted automatically."
                        : "会检查：" + view.bigFiles.checkedFolders + "。只找出来给你看，不会自动删除任何东西。"
                button: Lang.pick("开始扫描", "Start Scan")
                onAction: view.bigFiles.startScan()
            }

            Row {
                id: results
                objectName: "bigFilesResults"
                visible: !view.bigFiles.scanning && view.bigFiles.scannedOnce && view.bigFiles.hasResults
                x: 28
                width: parent.width - 56
                height: parent.height - 92
                spacing: 16
                CategoryList { width: 230; height: parent.height; bigFiles: view.bigFiles }
                FileListPanel { width: parent.width - 230 - 16; height: parent.height; bigFiles: view.bigFiles }
            }
        }
        ScrollBar.vertical: ScrollBar {}
    }

    // Pinned under the page, over the room the lists leave for it.
    ActionBar {
        objectName: "bigFilesActionBar"
        visible: !view.bigFiles.scanning && view.bigFiles.scannedOnce && view.bigFiles.hasResults
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // While the files go, how far the removal got.
        info: view.bigFiles.removing && view.bigFiles.removalProgress.length > 0 ? view.bigFiles.removalProgress
                                                                                 : view.selectionInfo
        buttonTitle: view.bigFiles.permanent ? Lang.pick("永久删除", "Delete Permanently") : Lang.pick("删除所选", "Delete Selected")
        symbol: "trash.fill"
        tint: view.bigFiles.permanent ? Colors.red : Theme.palette.accent
        disabled: view.bigFiles.selectedCount === 0 || view.bigFiles.removing
        onAction: view.requestDelete()
    }

    PemmoDialog {
        objectName: "bigFilesConfirm"
        visible: view.confirmPermanent
        symbol: "trash.slash.fill"
        tone: "danger"
        title: Lang.pick("永久删除 " + view.bigFiles.selectedCount + " 个文件？", "Permanently delete " + view.fileCountText + "?")
        confirmTitle: Lang.pick("永久删除", "Delete Permanently")
        message: Lang.pick("共 " + view.bigFiles.selectedBytesText + "。设置里选择了「直接永久删除」，删除后不会进废纸篓，不能撤销。",
                           view.bigFiles.selectedBytesText + " in total. Deletion is set to permanent — files skip the Trash and can't be restored.")
                 + view.hiddenSentence
        onCancel: view.confirmPermanent = false
        onConfirm: {
            view.confirmPermanent = false
            view.bigFiles.deleteSelected()
        }
    }

    PemmoDialog {
        objectName: "bigFilesConfirmTrash"
        visible: view.confirmTrash
        symbol: "trash.fill"
        tone: "caution"
        title: Lang.pick("把 " + view.bigFiles.selectedCount + " 个文件移到废纸篓？", "Move " + view.fileCountText + " to the Trash?")
        confirmTitle: Lang.pick("移到废纸篓", "Move to Trash")
        message: Lang.pick("共 " + view.bigFiles.selectedBytesText + "。会移到废纸篓，可以一键撤销。",
                           view.bigFiles.selectedBytesText + (view.bigFiles.selectedCount === 1 ? " in total. It goes to the Trash and can be undone." : " in total. They go to the Trash and can be undone."))
                 + view.hiddenSentence
        onCancel: view.confirmTrash = false
        onConfirm: {
            view.confirmTrash = false
            view.bigFiles.deleteSelected()
        }
    }
}
