pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design
import Vesk.Mascot

// "Feed these to Pemmo?": the meal's size and count, one row per item (the
// user's own photos, videos, documents and folders in orange, with a
// warning), and how many dropped items are left alone.
PemmoDialog {
    id: dialog
    objectName: "feastDialog"

    required property PemmoFeeder feeder

    visible: dialog.feeder.hasPlan
    symbol: "fork.knife"
    tone: dialog.feeder.tone
    title: Lang.pick("喂Pemmo吃掉这些？", "Feed these to Pemmo?")
    subtitle: Lang.pick("会移到废纸篓，随时可以撤销", "They go to the Trash and can be undone")
    confirmTitle: Lang.pick("喂给Pemmo", "Feed Pemmo")
    dialogWidth: 480
    onCancel: dialog.feeder.cancel()
    onConfirm: dialog.feeder.confirm()

    DialogSummary {
        width: parent.width
        value: Lang.formatBytes(dialog.feeder.totalBytes)
        caption: Lang.pick("移到废纸篓", "Moves to the Trash")
        stats: [[String(dialog.feeder.count), Lang.pick("项", "items")]]
    }
    DialogList {
        objectName: "feastList"
        width: parent.width
        maxHeight: 260
        Column {
            width: parent.width
            Repeater {
                model: dialog.feeder.rows
                delegate: DialogRow {
                    required property var modelData
                    objectName: "feastRow"
                    width: parent.width
                    symbol: modelData.symbol
                    color: modelData.personal ? Qt.rgba(0.88, 0.55, 0.20, 1) : Theme.palette.accent
                    title: modelData.title
                    detail: modelData.detail
                    trailing: Lang.formatBytes(modelData.bytes)
                }
            }
        }
    }
    DialogNotice {
        objectName: "feastPersonal"
        width: parent.width
        visible: dialog.feeder.personal
        symbol: "exclamationmark.triangle.fill"
        tone: "caution"
        text: Lang.pick("里面有你自己的照片、视频、文档或文件夹，确认真的不要了再喂",
                        "Includes your own photos, videos, documents or folders — make sure you don't need them")
    }
    DialogNotice {
        objectName: "feastSkipped"
        width: parent.width
        visible: dialog.feeder.skipped >= 1
        symbol: "info.circle.fill"
        tone: "normal"
        text: Lang.pick("另外 " + dialog.feeder.skipped + " 项不能吃（Mac 要用的、已经在废纸篓里或是 App），这次不动",
                        dialog.feeder.skipped + " other items can't be eaten (system, already in Trash, or apps) and are left alone")
    }
}
