pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Cleaning
import Vesk.Design

// The caches-by-application page: the header with the old-backup menu and
// Re-analyze, then the scanning view, the application cards with the action
// bar over their bottom, the nothing-found view or the start view; and the
// two confirmations (clean all listed applications, restore a backup).
Item {
    id: view
    property SlimModel slim
    // The page's own state: the batch confirmation is open; the backup whose
    // restore is being confirmed.
    property bool confirmAll: false
    property string restoreBackup: ""
    objectName: "page_slimmer"

    readonly property var cards: slim ? slim.cards : []
    readonly property bool analyzing: !!slim && slim.analyzing
    readonly property bool analyzedOnce: !!slim && slim.analyzedOnce

    Item {
        id: top
        width: view.width
        height: header.implicitHeight + 56
        PageHeader {
            id: header
            x: 28
            y: 28
            width: view.width - 56
            title: Lang.pick("按应用看缓存", "Caches by App")
            subtitle: Lang.pick("只清理 App 自己生成、会自动重建的缓存，不修改 App 本体，App 照常打开",
                                "Only removes caches apps rebuild by themselves — apps stay untouched and keep working")
            VeskButton {
                id: backupButton
                objectName: "slimRestoreMenu"
                visible: !!view.slim && view.slim.backups.length > 0
                text: Lang.pick("恢复旧备份", "Restore Old Backup")
                symbol: "chevron.down"
                onClicked: backupMenu.popup(backupButton, 0, backupButton.height)
                Menu {
                    id: backupMenu
                    Instantiator {
                        model: view.slim ? view.slim.backups : []
                        delegate: MenuItem {
                            required property var modelData
                            text: modelData.name
                            onTriggered: view.restoreBackup = modelData.path
                        }
                        onObjectAdded: (index, object) => backupMenu.insertItem(index, object)
                        onObjectRemoved: (index, object) => backupMenu.removeItem(object)
                    }
                }
            }
            VeskButton {
                objectName: "slimReanalyze"
                visible: view.analyzedOnce && !view.analyzing
                text: Lang.pick("重新分析", "Re-analyze")
                symbol: "arrow.clockwise"
                onClicked: view.slim.requestAnalysis()
            }
        }
    }

    Item {
        id: content
        anchors.top: top.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        ScanningView {
            objectName: "slimScanning"
            visible: view.analyzing
            anchors.fill: parent
            title: Lang.pick("正在分析 App 缓存…", "Analyzing app caches…")
            detail: view.slim ? view.slim.progress + " / " + view.slim.total : ""
            color: Theme.palette.accent
            onVisibleChanged: if (visible) restart()
        }

        StartView {
            objectName: "slimNothing"
            visible: view.analyzedOnce && !view.analyzing && view.cards.length === 0
            anchors.fill: parent
            symbol: "checkmark.seal.fill"
            color: Colors.green
            title: Lang.pick("没有发现应用缓存", "No app caches found")
            detail: Lang.pick("没有发现需要清理的 App 缓存。", "No app caches worth cleaning.")
            button: Lang.pick("重新分析", "Analyze Again")
            onAction: view.slim.requestAnalysis()
        }

        StartView {
            objectName: "slimStart"
            visible: !view.analyzedOnce && !view.analyzing
            anchors.fill: parent
            symbol: "scissors"
            color: Theme.palette.accent
            title: Lang.pick("按应用清理缓存", "Clean App Caches")
            detail: Lang.pick("微信、Claude、VS Code、浏览器等 App 会攒下大量网页缓存、着色器缓存和日志。只清这些，聊天记录、登录状态和设置都不会动。",
                              "Apps like WeChat, Claude, VS Code and browsers pile up web caches, shader caches and logs. Only those are removed — chats, logins and settings stay.")
            button: Lang.pick("开始分析", "Analyze")
            onAction: view.slim.requestAnalysis()
        }

        Flickable {
            id: flick
            objectName: "slimResults"
            visible: view.analyzedOnce && !view.analyzing && view.cards.length > 0
            anchors.fill: parent
            contentHeight: list.height + 100
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: list
                x: 28
                width: flick.width - 56
                spacing: 10
                Repeater {
                    model: view.cards
                    delegate: SlimAppCard {
                        required property var modelData
                        width: list.width
                        slim: view.slim
                        app: modelData
                    }
                }
            }
        }

        ActionBar {
            objectName: "slimActionBar"
            visible: flick.visible
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            info: view.slim ? view.slim.actionInfo : ""
            buttonTitle: Lang.pick("清理所选缓存", "Clean Selected Caches")
            symbol: "scissors"
            tint: Theme.palette.accent
            disabled: !view.slim || view.slim.selectedBytes <= 0 || view.slim.working.length > 0
            busy: !!view.slim && view.slim.batchRunning
            onAction: view.confirmAll = true
        }
    }

    PemmoDialog {
        objectName: "slimConfirmAll"
        visible: view.confirmAll
        symbol: "sparkles"
        tone: "normal"
        title: Lang.pick("清理所选应用缓存？", "Clean selected app caches?")
        // Read when shown: the undo sentence depends on the deletion mode.
        message: view.confirmAll && view.slim ? view.slim.confirmMessage() : ""
        confirmTitle: Lang.pick("清理缓存", "Clean Caches")
        onCancel: view.confirmAll = false
        onConfirm: {
            view.confirmAll = false
            view.slim.startCleanListed()
        }
    }

    PemmoDialog {
        objectName: "slimConfirmRestore"
        visible: view.restoreBackup.length > 0
        symbol: "arrow.uturn.backward"
        tone: "caution"
        title: Lang.pick("恢复旧应用备份？", "Restore old app backup?")
        subtitle: {
            const file = view.restoreBackup.substring(view.restoreBackup.lastIndexOf("/") + 1)
            return Lang.pick("恢复 " + file + " 会将当前位置的同名应用移到废纸篓。请先退出该应用。",
                             "Restoring " + file + " moves the current app to Trash. Quit it first.")
        }
        confirmTitle: Lang.pick("恢复", "Restore")
        onCancel: view.restoreBackup = ""
        onConfirm: {
            const backup = view.restoreBackup
            view.restoreBackup = ""
            view.slim.startRestoreBackup(backup)
        }
    }
}
