import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Photos

// The similar-photos page: the folder bar with the strictness slider, then
// the start view, the running search, the empty result or the group cards
// with the action bar over their bottom edge.
Item {
    id: view
    property SimilarModel similar
    objectName: "page_similarPhotos"

    property bool confirmPermanent: false
    readonly property bool showGroups: !view.similar.scanning && view.similar.groupCount > 0

    PageHeader {
        id: header
        x: 28; y: 28
        width: view.width - 56
        title: Lang.pick("相似照片", "Similar Photos")
        subtitle: Lang.pick("用 AI 视觉特征找出连拍、相似截图和重复保存的照片，每组保留最清晰的一张",
                            "Uses on-device vision to find bursts and look-alike shots; keeps the best of each group")
    }

    SimilarFolderBar {
        id: folderBar
        anchors.top: header.bottom
        anchors.topMargin: 28
        x: 28
        width: view.width - 56
        similar: view.similar
    }

    Item {
        id: body
        anchors.top: folderBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        ScanningView {
            objectName: "similarScanning"
            visible: view.similar.scanning
            anchors.fill: parent
            title: Lang.pick("正在寻找相似照片…", "Looking for similar photos…")
            detail: view.similar.status
            color: Theme.palette.accent
            path: ""
        }

        ResultSummaryView {
            objectName: "similarEmpty"
            visible: !view.similar.scanning && view.similar.scannedOnce && view.similar.groupCount === 0
            anchors.fill: parent
            title: Lang.pick("没有发现相似照片", "No similar photos")
            lines: [view.similar.nothingAlikeLine(view.similar.lastAnalyzed),
                    Lang.pick("可以把滑块往“宽松”调一点再试", "Move the slider toward Loose and try again")]
        }

        StartView {
            objectName: "similarStart"
            visible: !view.similar.scanning && !view.similar.scannedOnce
            anchors.fill: parent
            symbol: "photo.on.rectangle"
            color: Theme.palette.accent
            title: Lang.pick("查找相似照片", "Find Similar Photos")
            detail: Lang.pick("默认检查「图片」「桌面」「下载」，可以在上方增减文件夹。照片 App 图库请在「照片」里管理。",
                              "Checks Pictures, Desktop and Downloads by default. Manage your Photos library in the Photos app.")
            button: Lang.pick("开始查找", "Start")
            onAction: view.similar.startScan()
        }

        ListView {
            id: groups
            objectName: "similarGroups"
            visible: view.showGroups
            anchors.fill: parent
            clip: true
            spacing: 14
            topMargin: 16
            bottomMargin: 100
            model: view.similar.groupList
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            // A Qt 6.4 ListView does not create bound delegates: the ids stay unqualified.
            delegate: SimilarGroupCard {
                x: 28
                width: groups.width - 56 // qmllint disable unqualified
                similar: view.similar // qmllint disable unqualified
            }
        }

        ActionBar {
            objectName: "similarActionBar"
            visible: view.showGroups
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            // While the photos go, how far the removal got.
            info: view.similar.removing && view.similar.removalProgress.length > 0
                  ? view.similar.removalProgress
                  : view.similar.actionInfo(view.similar.groupCount, view.similar.selectedBytesText)
            buttonTitle: view.similar.permanent ? Lang.pick("永久删除", "Delete Permanently") : Lang.pick("删除所选", "Delete Selected")
            symbol: "trash.fill"
            tint: view.similar.permanent ? Colors.red : Theme.palette.accent
            disabled: !view.similar.anySelected
            selectAll: ({
                allSelected: view.similar.allKeepBest,
                title: Lang.pick("每组只留最佳", "Keep Best in All"),
                help: Lang.pick("所有组都勾选「建议保留」以外的照片，删除前请再看一眼",
                                "Select everything except the suggested keeper in every group"),
                set: on => view.similar.setKeepBestInAll(on)
            })
            // What goes to the Trash can be undone and goes at once; what
            // would skip it is asked about first.
            onAction: {
                if (view.similar.permanent)
                    view.confirmPermanent = true
                else
                    view.similar.removeSelected()
            }
        }
    }

    PemmoDialog {
        objectName: "similarConfirmPermanent"
        visible: view.confirmPermanent
        symbol: "trash.slash.fill"
        tone: "danger"
        title: Lang.pick("永久删除所选照片？", "Permanently delete the selected photos?")
        confirmTitle: Lang.pick("永久删除", "Delete Permanently")
        message: Lang.pick("共 " + view.similar.selectedBytesText + "。设置里选择了「直接永久删除」，删除后不会进废纸篓，不能撤销。",
                           view.similar.selectedBytesText + " in total. Deletion is set to permanent — photos skip the Trash and can't be restored.")
        onCancel: view.confirmPermanent = false
        onConfirm: {
            view.confirmPermanent = false
            view.similar.removeSelected()
        }
    }
}
