import QtQuick
import QtQuick.Window
import Vesk.Design

// The confirmation dialog in its three tones, with every dialog part.
Window {
    width: 1700
    height: 760
    visible: true
    color: Theme.palette.background

    SpaceBackground { anchors.fill: parent; stars: false }

    PemmoDialog {
        x: 20; y: 20
        visible: true
        modal: false
        anchors.centerIn: undefined
        symbol: "trash.fill"
        tone: "normal"
        title: Lang.pick("清理 1,204 项？", "Clean 1,204 items?")
        subtitle: Lang.pick("它们会被移到废纸篓，可以撤销。", "They go to the Trash, where you can undo.")
        confirmTitle: Lang.pick("清理", "Clean")
        dialogWidth: 540
        DialogSummary {
            width: parent.width
            value: "2.4 GB"
            caption: Lang.pick("将释放", "to be freed")
            stats: [["1,204", Lang.pick("项", "items")], ["12", Lang.pick("类", "categories")]]
        }
        DialogList {
            width: parent.width
            maxHeight: 160
            DialogRow { width: parent.width; symbol: "folder.fill"; color: Theme.palette.clean; title: Lang.pick("应用缓存", "App caches"); detail: "~/Library/Caches"; badge: [Lang.pick("建议", "Suggested"), "normal"]; trailing: "1.8 GB"; trailingCaption: Lang.pick("812 项", "812 items") }
            DialogRow { width: parent.width; symbol: "doc.text.fill"; color: Theme.palette.care; title: Lang.pick("日志", "Logs"); detail: "~/Library/Logs"; trailing: "420 MB" }
            DialogRow { width: parent.width; symbol: "exclamationmark.triangle.fill"; color: Theme.cautionColor; title: Lang.pick("正在运行的应用", "Running app"); badge: [Lang.pick("会先退出", "Quits first"), "caution"]; trailingCaption: Lang.pick("1 项", "1 item") }
            DialogRow { width: parent.width; symbol: "photo.fill"; color: Theme.palette.space; title: Lang.pick("缩略图缓存", "Thumbnail cache"); trailing: "96 MB" }
        }
    }

    PemmoDialog {
        x: 590; y: 20
        visible: true
        modal: false
        anchors.centerIn: undefined
        symbol: "exclamationmark.triangle.fill"
        tone: "caution"
        title: Lang.pick("重置这个应用？", "Reset this app?")
        confirmTitle: Lang.pick("重置", "Reset")
        message: Lang.pick("· 删除它的偏好设置\n· 删除它的缓存\n\n· 保留应用本身", "· Removes its preferences\n· Removes its caches\n\n· Keeps the app itself")
        notice: Lang.pick("应用正在运行，会先被退出。", "The app is running and will be quit first.")
    }

    PemmoDialog {
        x: 1090; y: 20
        visible: true
        modal: false
        anchors.centerIn: undefined
        symbol: "trash.slash.fill"
        tone: "danger"
        title: Lang.pick("永久删除？", "Delete permanently?")
        confirmTitle: Lang.pick("永久删除", "Delete Permanently")
        confirmDisabled: true
        message: Lang.pick("· 只有一行，所以不算列表", "· Just one line, so not a list")
        notice: Lang.pick("永久删除后无法撤销。", "This cannot be undone.")
        DialogList { width: parent.width; plain: true }
    }
}
