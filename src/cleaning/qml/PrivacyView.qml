pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Cleaning
import Vesk.Design

// The privacy page: the header with its rescan button, then the start view,
// the scanning view, the empty summary or the group cards with the action bar
// over their bottom, and the confirmation before the clean-up. The page never
// scans by itself: the first scan starts from the start view's button.
Item {
    id: view
    property PrivacyModel privacy
    // Whether the confirmation is open; the page's only state of its own.
    property bool confirm: false
    objectName: "page_privacy"

    readonly property bool scanning: !!privacy && privacy.scanning
    readonly property bool scanned: !!privacy && privacy.scannedOnce
    readonly property int groupCount: privacy ? privacy.groups.length : 0
    readonly property var hostBrowsers: privacy ? privacy.hostBrowsers : []

    Item {
        id: top
        width: view.width
        height: header.implicitHeight + 28
        PageHeader {
            id: header
            x: 28
            y: 28
            width: view.width - 56
            title: Lang.pick("隐私", "Privacy")
            subtitle: Lang.pick("清除浏览历史、Cookies 和最近使用记录。密码和书签不会被删除；自动填充记录默认不选",
                                "Clear history, cookies and recent items. Passwords and bookmarks are never touched; autofill is off by default")
            VeskButton {
                objectName: "privacyRescan"
                visible: view.scanned && !view.scanning
                text: Lang.pick("重新扫描", "Rescan")
                symbol: "arrow.clockwise"
                onClicked: view.privacy.startRefresh()
            }
        }
    }

    Item {
        id: content
        anchors.top: top.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        StartView {
            objectName: "privacyStart"
            visible: !view.scanned && !view.scanning
            anchors.fill: parent
            symbol: "hand.raised"
            color: Theme.palette.accent
            title: Lang.pick("隐私清理", "Privacy")
            detail: view.hostBrowsers.length > 0
                    ? Lang.pick("检查 " + view.hostBrowsers.join("、") + " 和桌面的「最近使用」记录",
                                "Checks " + view.hostBrowsers.join(", ") + " and the desktop's recently used files")
                    : Lang.pick("检查 Safari、Chrome、Edge、Brave、Arc、Firefox 和系统的「最近使用」记录",
                                "Checks Safari, Chrome, Edge, Brave, Arc, Firefox and macOS recent items")
            button: Lang.pick("开始扫描", "Scan")
            onAction: view.privacy.startRefresh()
        }

        ScanningView {
            objectName: "privacyScanning"
            visible: view.scanning
            anchors.fill: parent
            title: Lang.pick("正在查找隐私痕迹…", "Looking for traces…")
            color: Theme.palette.accent
            onVisibleChanged: if (visible) restart()
        }

        ResultSummaryView {
            objectName: "privacyEmpty"
            visible: view.scanned && !view.scanning && view.groupCount === 0
            anchors.fill: parent
            title: Lang.pick("没有发现隐私痕迹", "No traces found")
            // A Linux home has no Safari and no Full Disk Access to ask for.
            lines: view.hostBrowsers.length > 0
                   ? []
                   : [Lang.pick("如果用 Safari，需要先开启完全磁盘访问权限才能检查", "Safari needs Full Disk Access to be checked")]
        }

        Flickable {
            id: flick
            objectName: "privacyResults"
            visible: view.scanned && !view.scanning && view.groupCount > 0
            anchors.fill: parent
            contentHeight: cards.height + 100
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: cards
                x: 28
                width: flick.width - 56
                spacing: 12
                Repeater {
                    model: view.privacy ? view.privacy.groups : []
                    delegate: PrivacyGroupCard {
                        id: groupCard
                        required property var modelData
                        width: cards.width
                        privacy: view.privacy
                        group: groupCard.modelData
                    }
                }
            }
        }

        ActionBar {
            objectName: "privacyActionBar"
            visible: flick.visible
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            info: view.privacy ? Lang.pick("已选 " + view.privacy.selectedCount + " 项", view.privacy.selectedCount + " selected") : ""
            buttonTitle: Lang.pick("清除痕迹", "Clear")
            symbol: "hand.raised.fill"
            tint: Theme.palette.accent
            disabled: !view.privacy || view.privacy.selectedCount === 0
            selectAll: ({
                allSelected: view.privacy && view.privacy.allSelected,
                title: "",
                help: "",
                set: on => view.privacy.setAllSelected(on)
            })
            onAction: view.confirm = true
        }
    }

    PemmoDialog {
        objectName: "privacyConfirm"
        visible: view.confirm
        symbol: "hand.raised.fill"
        tone: "danger"
        title: Lang.pick("确定清除所选的隐私痕迹？", "Clear the selected traces?")
        message: Lang.pick("· 正在运行的浏览器会先被退出，没退出的会跳过\n· 清除 Cookies 后，网站需要重新登录\n· 上次打开的标签页将无法恢复",
                           "· Running browsers are quit first (skipped if they don't quit)\n· Clearing cookies signs you out of websites\n· Last session tabs can't be restored")
        notice: Lang.pick("隐私清理是永久删除，不能撤销。", "This is permanent and can't be undone.")
        confirmTitle: Lang.pick("清除", "Clear")
        onCancel: view.confirm = false
        onConfirm: {
            view.confirm = false
            view.privacy.startClean()
        }
    }
}
