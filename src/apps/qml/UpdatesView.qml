pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Apps

// The updates page: its header and one content view chosen by the model's
// state (checking, no report, network off, nothing to check, all current, or
// the list of updates).
Item {
    id: view
    required property UpdatesModel updates
    objectName: "page_updates"

    readonly property var summary: updates.summary
    readonly property string face: {
        // No store here: the host's package manager keeps applications current.
        if (updates.hostNote.length > 0)
            return "host"
        if (updates.checking)
            return "checking"
        if (!updates.hasReport)
            return "start"
        if (summary.networkDisabled)
            return "networkOff"
        if (summary.checked + summary.unsupported + summary.failed === 0)
            return "empty"
        if (summary.updates === 0 && summary.failed === 0)
            return "current"
        return "list"
    }

    PageHeader {
        id: header
        x: 28; y: 28
        width: view.width - 56
        title: Lang.pick("更新", "Updates")
        subtitle: Lang.pick("看看装的 App 有没有新版本：App Store 下载的和大部分官网下载的都能查",
                            "See which apps have new versions — App Store and most website downloads")
        VeskButton {
            objectName: "checkAgainButton"
            visible: view.updates.hasReport && !view.updates.checking && view.face !== "host"
            text: Lang.pick("重新检查", "Check Again")
            symbol: "arrow.clockwise"
            onClicked: view.updates.checkAll()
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
            objectName: "updatesChecking"
            anchors.fill: parent
            visible: view.face === "checking"
            title: view.updates.total === 0 ? Lang.pick("正在读取应用列表…", "Reading installed apps…")
                                            : Lang.pick("正在检查更新…", "Checking for updates…")
            detail: view.updates.total === 0 ? "" : view.updates.checked + " / " + view.updates.total
        }
        StartView {
            objectName: "updatesStart"
            anchors.fill: parent
            anchors.leftMargin: view.face === "current" ? 28 : 0
            anchors.rightMargin: view.face === "current" ? 28 : 0
            visible: view.face !== "checking" && view.face !== "list"
            symbol: ({ start: "arrow.down.app.fill", networkOff: "wifi.slash", empty: "questionmark.app.dashed",
                       current: "checkmark.seal.fill", host: "shippingbox" })[view.face] || ""
            color: ({ networkOff: Colors.orange, empty: Colors.secondary, current: Colors.green,
                      host: Colors.secondary })[view.face]
                   || Theme.palette.accent
            title: ({
                host: Lang.pick("这台电脑没有 App Store", "This system has no App Store"),
                start: Lang.pick("检查 App 更新", "Check for Updates"),
                networkOff: Lang.pick("联网功能已关闭，没有检查", "Network features are off — nothing was checked"),
                empty: Lang.pick("没有可检查的应用", "No apps to check"),
                current: Lang.pick("已检查的应用都是最新版本", "Every checked app is up to date")
            })[view.face] || ""
            detail: ({
                host: view.updates.hostNote,
                start: Lang.pick("会联网查询 App Store 与开发者的更新源，仅读取版本号。",
                                 "Queries the App Store and developers' update feeds for version numbers only."),
                networkOff: Lang.pick("在设置里打开联网功能后，才能查询各 App 的新版本。",
                                      "Turn on network features in Settings to look up new versions."),
                empty: Lang.pick("没有读到带版本号的应用。", "No apps with a version number were found."),
                current: view.summary.unsupported > 0
                         ? Lang.counted(view.summary.unsupported, "另有 %1 个应用没有可查询的更新源，未包含在内。",
                                        "%1 app has no update feed and wasn't included.",
                                        "%1 apps have no update feed and weren't included.")
                         : Lang.pick("没有发现可用的更新。", "No updates available.")
            })[view.face] || ""
            button: view.face === "host" ? ""
                    : view.face === "start" ? Lang.pick("开始检查", "Check") : Lang.pick("重新检查", "Check Again")
            onAction: view.updates.checkAll()
        }

        Flickable {
            id: list
            objectName: "updatesList"
            anchors.fill: parent
            visible: view.face === "list"
            clip: true
            contentWidth: width
            contentHeight: rows.height + 28
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: rows
                x: 28
                width: list.width - 56
                spacing: 10
                UpdatesSummaryCard {
                    width: rows.width
                    summary: view.summary
                    onRetry: view.updates.retryFailed()
                }
                Repeater {
                    model: view.face === "list" ? view.updates.updates : []
                    delegate: UpdateRow {
                        required property var modelData
                        width: rows.width
                        entry: modelData
                        onOpen: view.updates.openUpdate(modelData.id)
                    }
                }
            }
        }
    }
}
