pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Apps

// The launch items page: launch agents and daemons grouped by the application
// they belong to, each with its switch, Show in Finder and Delete…; Apple's
// own items on request. Scans each time it is shown.
Item {
    id: view
    required property LoginItemsModel model
    objectName: "page_loginItems"
    // The item awaiting delete confirmation: { id, fileName }, or null.
    property var pendingDelete: null
    signal openSecurity()

    Component.onCompleted: model.refresh()

    PageHeader {
        id: header
        x: 28; y: 28
        width: view.width - 56
        title: Lang.pick("启动项", "Launch Items")
        subtitle: Lang.pick("开机自动运行的后台服务。禁用后不会删除文件，可随时恢复",
                            "Background services that start automatically. Disabling keeps the file so you can re-enable it.")
        VeskButton {
            objectName: "checkSuspiciousButton"
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.pick("查查有没有可疑的", "Check for Suspicious Items")
            onClicked: view.openSecurity()
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("显示 Apple 项目", "Show Apple items")
                font: Fonts.scaledSystem12
                color: Colors.primary
            }
            SmallSwitch {
                objectName: "showAppleSwitch"
                anchors.verticalCenter: parent.verticalCenter
                checked: view.model.showApple
                Accessible.name: Lang.pick("显示 Apple 项目", "Show Apple items")
                onToggled: view.model.showApple = checked
            }
        }
        VeskButton {
            objectName: "loginItemsSettingsButton"
            visible: view.model.canOpenSystemSettings
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.pick("登录项设置", "Login Items")
            symbol: "arrow.up.forward.app"
            onClicked: view.model.openSystemSettings()
        }
    }

    Item {
        id: content
        anchors.top: header.bottom
        anchors.topMargin: 28
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        StartView {
            objectName: "loginItemsEmpty"
            anchors.fill: parent
            visible: view.model.visibleCount === 0
            symbol: "checkmark.seal.fill"
            color: Colors.green
            title: Lang.pick("没有第三方启动项", "No third-party launch items")
            detail: Lang.pick("没有其他软件在开机时自动运行。", "No other apps start automatically.")
            button: Lang.pick("重新检查", "Check Again")
            onAction: view.model.refresh()
        }

        Flickable {
            id: list
            objectName: "loginItemsList"
            anchors.fill: parent
            visible: view.model.visibleCount > 0
            clip: true
            contentWidth: width
            contentHeight: cards.height + 28
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Column {
                id: cards
                x: 28
                width: list.width - 56
                spacing: 10
                Repeater {
                    model: view.model.groups
                    delegate: LoginItemGroup {
                        required property var modelData
                        width: cards.width
                        group: modelData
                        switching: view.model.switching
                        onToggle: itemId => view.model.toggle(itemId)
                        onReveal: itemId => view.model.reveal(itemId)
                        onAskDelete: (itemId, fileName) => view.pendingDelete = { id: itemId, fileName: fileName }
                    }
                }
            }
        }
    }

    PemmoDialog {
        objectName: "loginItemDeleteConfirm"
        visible: view.pendingDelete !== null
        symbol: "power"
        tone: "caution"
        title: Lang.pick("删除启动项？", "Delete launch item?")
        confirmTitle: Lang.pick("删除", "Delete")
        message: view.pendingDelete === null ? ""
                 : Lang.pick("将删除 " + view.pendingDelete.fileName + "。如果对应 App 仍在使用，它可能会重新创建。",
                             view.pendingDelete.fileName + " will be removed. Its app may recreate it if still installed.")
        onCancel: view.pendingDelete = null
        onConfirm: {
            if (view.pendingDelete === null)
                return
            const itemId = view.pendingDelete.id
            view.pendingDelete = null
            view.model.remove(itemId)
        }
    }
}
