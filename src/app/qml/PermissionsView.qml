import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vesk.Design
import Vesk.App

// The first-run and permissions page: an introduction with the usage mode on
// the very first start, then the three permissions with their live state.
Pane {
    id: view

    // Start with the introduction (the first run is not finished yet).
    property bool intro: false
    // The user finished the page ("Done" or "Later").
    signal done()

    property bool showIntro: intro
    readonly property string appName: "Pemmo"

    width: 560
    padding: 28

    function chooseMode(simple) {
        UsageMode.choose(simple)
    }

    function finish() {
        PermissionCenter.onboarded = true
        view.done()
    }

    // While the permissions step is on screen, re-read the grants every 1.5 s,
    // so a grant made in the system's settings shows without a restart.
    Timer {
        interval: 1500
        repeat: true
        triggeredOnStart: true
        running: !view.showIntro && view.visible
        onTriggered: PermissionCenter.refresh()
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 18
        visible: view.showIntro

        RowLayout {
            spacing: 14
            BrandTitle { Layout.preferredWidth: 52; Layout.preferredHeight: 52 }
            ColumnLayout {
                spacing: 3
                Label { text: Lang.pick("你好，我是Pemmo", "Hi, I'm Pemmo"); font.pixelSize: 22; font.bold: true }
                Label { text: Lang.pick("帮你照看这台 Mac：空间、速度、电池", "I look after your Mac: space, speed and battery"); opacity: 0.7 }
            }
        }

        Repeater {
            model: [
                { title: Lang.pick("一键体检", "One-click checkup"),
                  detail: Lang.pick("看看哪些东西能清、电脑哪里不对劲。体检只看不删", "See what can be cleaned and what's wrong. Checking never deletes anything") },
                { title: Lang.pick("清理和卸载", "Clean & uninstall"),
                  detail: Lang.pick("删之前都会先给你看清单；默认放进废纸篓，后悔了能找回来", "You always see the list first; items go to the Trash so you can get them back") },
                { title: Lang.pick("有问题就问Pemmo", "Just ask"),
                  detail: Lang.pick("用大白话问「为什么这么卡」「空间怎么满了」", "Ask in plain words, like \"why is it slow?\"") }
            ]
            delegate: ColumnLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 2
                Label { text: modelData.title; font.pixelSize: 14; font.bold: true }
                Label { text: modelData.detail; font.pixelSize: 12; opacity: 0.7; wrapMode: Text.Wrap; Layout.fillWidth: true }
            }
        }

        Label { text: Lang.pick("你想怎么用？", "How would you like to use it?"); font.pixelSize: 14; font.bold: true }
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            Repeater {
                model: [
                    { simple: true, title: Lang.pick("简单", "Simple"), detail: Lang.pick("只放最常用的几个功能，字大一点", "Just the essentials, larger text") },
                    { simple: false, title: Lang.pick("完整", "Full"), detail: Lang.pick("所有工具都摆出来", "Every tool on display") }
                ]
                delegate: Button {
                    required property var modelData
                    readonly property bool selected: UsageMode.simple === modelData.simple
                    Layout.fillWidth: true
                    checkable: false
                    highlighted: selected
                    text: (selected ? "◉ " : "○ ") + modelData.title + "\n" + modelData.detail
                    onClicked: view.chooseMode(modelData.simple)
                }
            }
        }
        Label { text: Lang.pick("以后随时可以在「设置 › 通用 › 使用方式」里改", "Change anytime in Settings › General › Ease of Use"); opacity: 0.7; font.pointSize: 10.5 }

        Button {
            text: Lang.pick("下一步：授权", "Next: Permissions")
            highlighted: true
            onClicked: view.showIntro = false
        }
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 18
        visible: !view.showIntro

        ColumnLayout {
            spacing: 4
            Label { text: Lang.pick("一次设置，永久有效", "Set up once, done for good"); font.pixelSize: 22; font.bold: true }
            Label {
                text: Lang.pick("授权后系统会记住" + view.appName + "，以后更新也不用再设置。", "macOS remembers these, even after updates.")
                opacity: 0.7
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }

        Repeater {
            model: [
                { key: "fda",
                  title: Lang.pick("完全磁盘访问权限", "Full Disk Access"),
                  detail: Lang.pick("没有它，聊天文件、邮件等位置查不到。点「去开启」→ 在弹出的窗口里找到「" + view.appName + "」，把右边的开关打开；列表里没有就点左下角「+」，选桌面上的" + view.appName + "。",
                                    "Without it, chat files and Mail can't be checked. Click Open → find " + view.appName + " in the window and turn its switch on; if it's missing, click + and pick " + view.appName + ".") },
                { key: "notifications",
                  title: Lang.pick("通知", "Notifications"),
                  detail: Lang.pick("App 被删除时提醒清理残留、定时清理完成时通知你。", "Alerts for leftovers and scheduled clean-ups.") },
                { key: "loginItem",
                  title: Lang.pick("登录时自动打开", "Open at Login"),
                  detail: Lang.pick("开机后在菜单栏和刘海自动运行，监控卸载和定时清理。", "Runs in the menu bar and notch after login.") }
            ]
            delegate: Frame {
                id: row
                required property var modelData
                readonly property bool granted: modelData.key === "fda" ? PermissionCenter.fda
                                              : modelData.key === "notifications" ? PermissionCenter.notifications === 2
                                              : PermissionCenter.loginItem
                Layout.fillWidth: true
                RowLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 12
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label { text: row.modelData.title; font.pixelSize: 14; font.bold: true }
                        Label { text: row.modelData.detail; font.pointSize: 10.5; opacity: 0.7; wrapMode: Text.Wrap; Layout.fillWidth: true }
                    }
                    Label {
                        visible: row.granted
                        text: "✓"
                        color: "green"
                        font.pixelSize: 17
                    }
                    Button {
                        visible: !row.granted
                        text: row.modelData.key === "notifications" && PermissionCenter.notifications === 0 ? Lang.pick("允许", "Allow")
                            : row.modelData.key === "loginItem" ? Lang.pick("开启", "Enable")
                            : Lang.pick("去开启", "Open")
                        onClicked: {
                            if (row.modelData.key === "fda")
                                PermissionCenter.openFullDiskAccessSettings()
                            else if (row.modelData.key === "notifications")
                                PermissionCenter.requestNotifications()
                            else
                                PermissionCenter.enableLoginItem()
                        }
                    }
                }
            }
        }

        Label {
            text: "🔒 " + Lang.pick("删除系统级文件时仍会弹出管理员密码框，这是 macOS 的安全机制，无法跳过。", "Deleting system-level files still asks for your admin password — macOS requires it.")
            font.pointSize: 10.5
            opacity: 0.7
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }

        Button {
            objectName: "finishButton"
            text: PermissionCenter.allGranted ? Lang.pick("完成", "Done") : Lang.pick("稍后再说", "Later")
            highlighted: true
            onClicked: view.finish()
        }
    }
}
