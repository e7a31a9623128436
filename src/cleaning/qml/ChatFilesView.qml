pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Cleaning
import Vesk.Design

// The chat-files page: the chat applications found on this Mac as chips, then
// the start view, the scanning view or the result list of the chosen app with
// the action bar over its bottom, and the confirmation before a clean.
Item {
    id: view
    property ChatModel chat
    property bool hasFDA: false
    // Whether the confirmation is open; the page's only state of its own.
    property bool confirm: false
    signal openFullDiskAccess()
    objectName: "page_chatFiles"

    readonly property var firstApp: chat && chat.apps.length > 0 ? chat.apps[0] : null

    Component.onCompleted: if (chat) chat.refreshPresentApps()

    Column {
        id: top
        width: view.width
        spacing: 16

        Item {
            width: view.width
            height: header.implicitHeight + 28
            PageHeader {
                id: header
                x: 28
                y: 28
                width: view.width - 56
                title: Lang.pick("聊天文件", "Chat Files")
                subtitle: Lang.pick("清理聊天中收发的图片、视频、文件和缓存。聊天记录（文字）不会被删除。",
                                    "Clean images, videos, files and caches from chats. Your message history is never touched.")
            }
        }

        GlassCard {
            objectName: "chatFdaNotice"
            visible: !view.hasFDA
            x: 28
            width: view.width - 56
            padding: 14
            radius: 16
            tint: Colors.orange
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                Symbol { anchors.verticalCenter: parent.verticalCenter; name: "lock.shield.fill"; color: Colors.orange; size: 16 }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, view.width - 56 - 28 - 200)
                    text: Lang.pick("聊天文件位于受保护的沙盒目录，需要先授予「完全磁盘访问权限」。",
                                    "Chat files live in protected containers. Grant Full Disk Access first.")
                    font: Fonts.system(12)
                    color: Colors.primary
                    wrapMode: Text.Wrap
                }
                VeskButton {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("前往设置", "Open Settings")
                    labelColor: Colors.orange
                    onClicked: view.openFullDiskAccess()
                }
            }
        }

        // The application chips.
        Flickable {
            width: view.width
            height: chips.height
            contentWidth: chips.width
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            Row {
                id: chips
                leftPadding: 28
                rightPadding: 28
                topPadding: 6
                bottomPadding: 6
                spacing: 12
                Repeater {
                    model: view.chat ? view.chat.apps : []
                    delegate: AbstractButton {
                        id: chip
                        required property var modelData
                        objectName: "chatApp_" + chip.modelData.id
                        enabled: view.hasFDA
                        opacity: enabled ? 1 : 0.5
                        readonly property bool current: view.chat.appId === chip.modelData.id
                        // The installed bundle's icon, else a badge.
                        readonly property bool hasIcon: chip.modelData.appPath.length > 0
                        onClicked: view.chat.selectId(chip.modelData.id)
                        padding: 0
                        background: CardSurface {
                            radius: height / 2
                            tint: chip.current ? Colors.alpha(Colors.green, 0.3) : "transparent"
                        }
                        contentItem: Row {
                            leftPadding: 14
                            rightPadding: 14
                            topPadding: 10
                            bottomPadding: 10
                            spacing: 10
                            Item {
                                width: 32
                                height: 32
                                FileIconImage {
                                    anchors.fill: parent
                                    visible: chip.hasIcon
                                    path: chip.modelData.appPath
                                }
                                IconBadge { visible: !chip.hasIcon; symbol: "bubble.left.fill"; color: Colors.green; size: 32 }
                            }
                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.modelData.name
                                font: Fonts.brand(14, Font.Bold)
                                color: Colors.primary
                            }
                        }
                    }
                }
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

        ScanningView {
            objectName: "chatScanning"
            visible: view.chat && view.chat.scanning
            anchors.fill: parent
            title: Lang.pick("正在分析「" + view.chat.appName + "」的聊天文件…", "Analyzing “" + view.chat.appName + "” chat files…")
            color: Theme.palette.accent
            onVisibleChanged: if (visible) restart()
        }

        StartView {
            objectName: "chatStart"
            visible: view.chat && !view.chat.scanning && view.chat.appId.length === 0
            anchors.fill: parent
            symbol: "bubble.left.and.bubble.right.fill"
            color: Theme.palette.accent
            title: Lang.pick("聊天文件", "Chat Files")
            detail: view.chat && view.chat.hostApps
                    ? Lang.pick("聊天软件的图片和视频往往能占用几十 GB。也可以点上方的图标换成别的聊天软件。",
                                "Chat apps' media often take tens of GB. Pick another app above if you like.")
                    : Lang.pick("微信、QQ 的图片和视频往往能占用几十 GB。也可以点上方的图标换成别的聊天软件。",
                                "WeChat and QQ media often take tens of GB. Pick another app above if you like.")
            button: view.firstApp ? Lang.pick("分析「" + view.firstApp.name + "」", "Analyze " + view.firstApp.name) : ""
            onAction: {
                if (view.hasFDA)
                    view.chat.selectId(view.firstApp.id)
                else
                    view.openFullDiskAccess()
            }
        }

        Flickable {
            id: flick
            objectName: "chatResults"
            visible: view.chat && !view.chat.scanning && view.chat.appId.length > 0
            anchors.fill: parent
            contentHeight: results.height + 8 + 100
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ChatResultList {
                id: results
                x: 28
                y: 8
                width: flick.width - 56
                chat: view.chat
            }
        }

        ActionBar {
            objectName: "chatActionBar"
            visible: flick.visible
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            info: view.chat ? view.chat.actionInfo : ""
            buttonTitle: Lang.pick("清理", "Clean")
            symbol: "trash.fill"
            tint: Theme.palette.accent
            disabled: !view.chat || view.chat.filteredCount === 0
            selectAll: ({
                allSelected: view.chat && view.chat.types.length === 4,
                title: Lang.pick("全选类型", "All Types"),
                help: "",
                set: on => view.chat.setAllTypes(on)
            })
            onAction: view.confirm = true
        }
    }

    PemmoDialog {
        objectName: "chatConfirm"
        visible: view.confirm
        symbol: "bubble.left.and.bubble.right.fill"
        tone: "caution"
        title: Lang.pick("清理聊天文件？", "Clean chat files?")
        message: Lang.pick("清理后，聊天中这些图片、视频和文件将无法再打开（文字记录不受影响）。建议先退出" + view.chat.appName + "。",
                           "These media and files won't open in chats afterwards (messages stay). Quit "
                           + (view.chat.appName.length > 0 ? view.chat.appName : "the app") + " first.")
        confirmTitle: Lang.pick("清理", "Clean")
        dialogWidth: 480
        onCancel: view.confirm = false
        onConfirm: {
            view.confirm = false
            view.chat.startClean()
        }
    }
}
