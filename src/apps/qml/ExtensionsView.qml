pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Apps

// The browser extensions page: one card per browser (and Chromium profile),
// removal one at a time or of the ticked ones, never while the browser runs;
// Safari's are listed to be managed in Safari. Scans when it has no list.
Item {
    id: view
    required property ExtensionsModel model
    objectName: "page_extensions"
    // The extension whose removal waits for confirmation: { id, name, browser }, or null.
    property var pending: null
    property bool confirmBatch: false
    // This host's browsers by name; empty on a Mac-layout home.
    readonly property var hostBrowsers: model.hostBrowsers

    Component.onCompleted: {
        if (model.count === 0)
            model.load()
    }

    PageHeader {
        id: header
        x: 28; y: 28
        width: view.width - 56
        title: Lang.pick("浏览器扩展", "Extensions")
        subtitle: Lang.pick("查看各浏览器安装的扩展，删除不用或来路不明的插件",
                            "See extensions in every browser and remove unused or suspicious ones")
        VeskButton {
            objectName: "reloadExtensionsButton"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "arrow.clockwise"
            Accessible.name: Lang.pick("重新读取", "Reload")
            onClicked: view.model.load()
        }
    }

    Item {
        id: content
        anchors.top: header.bottom
        anchors.topMargin: 28
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        ScanningView {
            objectName: "extensionsScanning"
            anchors.fill: parent
            visible: view.model.loading && view.model.count === 0
            title: Lang.pick("正在读取浏览器扩展…", "Reading browser extensions…")
            color: Theme.palette.accent
        }
        StartView {
            objectName: "extensionsEmpty"
            anchors.fill: parent
            visible: !view.model.loading && view.model.count === 0
            symbol: "puzzlepiece.fill"
            color: Theme.palette.accent
            title: Lang.pick("没有发现扩展", "No extensions found")
            detail: view.hostBrowsers.length > 0
                    ? Lang.pick(view.hostBrowsers.join("、") + " 中都没有找到扩展。",
                                "No extensions in " + view.hostBrowsers.join(", ") + ".")
                    : Lang.pick("Chrome、Edge、Brave、Arc、Firefox、Safari 中都没有找到扩展。",
                                "No extensions in Chrome, Edge, Brave, Arc, Firefox or Safari.")
            button: Lang.pick("重新读取", "Reload")
            onAction: view.model.load()
        }

        Flickable {
            id: list
            objectName: "extensionsList"
            anchors.fill: parent
            visible: view.model.count > 0
            clip: true
            contentWidth: width
            contentHeight: cards.height + 100
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: cards
                x: 28
                width: list.width - 56
                spacing: 16
                Repeater {
                    model: view.model.groups
                    delegate: ExtensionGroup {
                        required property var modelData
                        width: cards.width
                        group: modelData
                        onSelect: (extId, on) => view.model.setSelected(extId, on)
                        onAskRemove: ext => view.pending = ext
                    }
                }
            }
        }

        ActionBar {
            objectName: "extensionsActionBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: view.model.count > 0 && view.model.anyRemovable
            info: view.model.removableNowCount > 0
                  ? Lang.pick("已选 " + view.model.selectedNowCount + " 个扩展", view.model.selectedNowCount + " selected")
                  : Lang.pick("退出浏览器后才能删除", "Quit the browser to remove")
            buttonTitle: Lang.pick("删除所选", "Remove Selected")
            symbol: "trash.fill"
            tint: Colors.red
            disabled: view.model.selectedNowCount === 0
            selectAll: view.model.removableNowCount > 0 ? {
                allSelected: view.model.selectedNowCount === view.model.removableNowCount,
                set: on => view.model.setAllSelected(on)
            } : null
            onAction: view.confirmBatch = true
        }
    }

    PemmoDialog {
        objectName: "extensionsBatchConfirm"
        visible: view.confirmBatch
        symbol: "puzzlepiece.extension.fill"
        tone: "caution"
        // What the removal will take: the ticked extensions removable now.
        title: Lang.counted(view.model.selectedNowCount, "删除所选的 %1 个扩展？", "Remove %1 extension?",
                            "Remove %1 extensions?")
        message: view.model.selectedNowCount === 1
                 ? Lang.pick("如果开启了浏览器同步，它可能会被重新安装，请同时在浏览器中删除。",
                             "If browser sync is on, also remove it inside the browser.")
                 : Lang.pick("如果开启了浏览器同步，它们可能会被重新安装，请同时在浏览器中删除。",
                             "If browser sync is on, also remove them inside the browser.")
        confirmTitle: Lang.pick("删除", "Remove")
        onCancel: view.confirmBatch = false
        onConfirm: {
            if (!view.confirmBatch)
                return
            view.confirmBatch = false
            view.model.removeSelectedNow()
        }
    }

    PemmoDialog {
        objectName: "extensionRemoveConfirm"
        visible: view.pending !== null
        symbol: "puzzlepiece.extension.fill"
        tone: "caution"
        title: view.pending === null ? ""
               : Lang.pick("删除扩展「" + view.pending.name + "」？", "Remove “" + view.pending.name + "”?")
        message: view.pending === null ? ""
                 : Lang.pick("将从 " + view.pending.browser + " 中移除。如果开启了浏览器同步，它可能会被重新安装，请同时在浏览器中删除。",
                             "It will be removed from " + view.pending.browser + ". If browser sync is on, also remove it inside the browser.")
        confirmTitle: Lang.pick("删除", "Remove")
        onCancel: view.pending = null
        onConfirm: {
            if (view.pending === null)
                return
            const extId = view.pending.id
            view.pending = null
            view.model.remove(extId)
        }
    }
}
