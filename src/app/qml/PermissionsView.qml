pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.App

// The first-run and permissions page: an introduction with the usage mode on
// the very first start, then the three permissions with their live state.
Item {
    id: view

    // Start with the introduction (the first run is not finished yet).
    property bool intro: false
    // The user finished the page ("Done" or "Later").
    signal done()

    property bool showIntro: intro
    readonly property string appName: "Pemmo"

    implicitWidth: 560
    implicitHeight: (showIntro ? introStep.implicitHeight : permissionsStep.implicitHeight) + 56

    function chooseMode(simple) {
        UsageMode.choose(simple)
    }

    function finish() {
        PermissionCenter.onboarded = true
        view.done()
    }

    // Return presses the step's button: Next, then Done (or Later). Escape is
    // Later on the permissions step; the introduction has nothing to cancel.
    function next() {
        if (view.showIntro)
            view.showIntro = false
        else
            view.finish()
    }
    Keys.onReturnPressed: event => {
        view.next()
        event.accepted = true
    }
    Keys.onEnterPressed: event => {
        view.next()
        event.accepted = true
    }
    Keys.onEscapePressed: event => {
        if (!view.showIntro)
            view.finish()
        event.accepted = true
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

    component Detail: Text {
        textFormat: Text.PlainText
        color: Colors.secondary
        font: Fonts.system(10.5)
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }

    ColumnLayout {
        id: introStep
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 28
        spacing: 18
        visible: view.showIntro

        RowLayout {
            spacing: 14
            BrandMark { Layout.preferredWidth: 52; Layout.preferredHeight: 52 }
            ColumnLayout {
                spacing: 3
                Text { textFormat: Text.PlainText; text: Lang.pick("你好，我是Pemmo", "Hi, I'm Pemmo"); color: Colors.primary; font: Fonts.brand(22, Font.Bold) }
                Text { textFormat: Text.PlainText; text: Lang.pick("帮你照看这台 Mac：空间、速度、电池", "I look after your Mac: space, speed and battery"); color: Colors.secondary; font: Fonts.system(13) }
            }
        }

        ColumnLayout {
            spacing: 10
            Layout.fillWidth: true
            Repeater {
                model: [
                    { symbol: "stethoscope",
                      title: Lang.pick("一键体检", "One-click checkup"),
                      detail: Lang.pick("看看哪些东西能清、电脑哪里不对劲。体检只看不删", "See what can be cleaned and what's wrong. Checking never deletes anything") },
                    { symbol: "trash",
                      title: Lang.pick("清理和卸载", "Clean & uninstall"),
                      detail: Lang.pick("删之前都会先给你看清单；默认放进废纸篓，后悔了能找回来", "You always see the list first; items go to the Trash so you can get them back") },
                    { symbol: "bubble.left.and.text.bubble.right",
                      title: Lang.pick("有问题就问Pemmo", "Just ask"),
                      detail: Lang.pick("用大白话问「为什么这么卡」「空间怎么满了」", "Ask in plain words, like \"why is it slow?\"") }
                ]
                delegate: RowLayout {
                    id: point
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 12
                    Symbol {
                        name: point.modelData.symbol
                        size: TextScale.size(15)
                        color: Theme.palette.accent
                        Layout.preferredWidth: 26
                        Layout.alignment: Qt.AlignTop
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text { textFormat: Text.PlainText; text: point.modelData.title; color: Colors.primary; font: Fonts.brand(14, Font.Bold) }
                        Text { textFormat: Text.PlainText; text: point.modelData.detail; color: Colors.secondary; font: Fonts.system(12); wrapMode: Text.Wrap; Layout.fillWidth: true }
                    }
                }
            }
        }

        Text { textFormat: Text.PlainText; text: Lang.pick("你想怎么用？", "How would you like to use it?"); color: Colors.primary; font: Fonts.brand(14, Font.Bold) }
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            Repeater {
                model: [
                    { simple: true, title: Lang.pick("简单", "Simple"), detail: Lang.pick("只放最常用的几个功能，字大一点", "Just the essentials, larger text") },
                    { simple: false, title: Lang.pick("完整", "Full"), detail: Lang.pick("所有工具都摆出来", "Every tool on display") }
                ]
                delegate: Rectangle {
                    id: card
                    required property var modelData
                    readonly property bool selected: UsageMode.simple === modelData.simple
                    // Both cards are as tall as the taller one (a detail that
                    // wraps in one of them), their texts at the top.
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredHeight: cardContent.implicitHeight + 24
                    radius: 14
                    color: selected ? Colors.alpha(Theme.palette.accent, 0.12) : Colors.alpha(Colors.primary, 0.04)
                    border.width: selected ? 1.5 : 0
                    border.color: Theme.palette.accent
                    ColumnLayout {
                        id: cardContent
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 12
                        spacing: 4
                        RowLayout {
                            Layout.fillWidth: true
                            Text { textFormat: Text.PlainText; text: card.modelData.title; color: Colors.primary; font: Fonts.brand(14, Font.Bold); Layout.fillWidth: true }
                            Symbol {
                                name: card.selected ? "checkmark.circle.fill" : "circle"
                                color: card.selected ? Theme.palette.accent : Colors.secondary
                                size: TextScale.size(13)
                            }
                        }
                        Detail { text: card.modelData.detail }
                    }
                    TapHandler { onTapped: view.chooseMode(card.modelData.simple) }
                }
            }
        }
        Detail { text: Lang.pick("以后随时可以在「设置 › 通用 › 使用方式」里改", "Change anytime in Settings › General › Ease of Use") }

        VeskButton {
            text: Lang.pick("下一步：授权", "Next: Permissions")
            prominent: true
            onClicked: view.showIntro = false
        }
    }

    // The permissions step is built when it is first shown: the first start
    // opens on the introduction.
    OnDemand {
        id: permissionsStep
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 28
        readonly property Item step: item as Item
        implicitHeight: step ? step.implicitHeight : 0
        wanted: !view.showIntro
        visible: !view.showIntro
        sourceComponent: ColumnLayout {
            width: permissionsStep.width
            spacing: 18

            RowLayout {
                spacing: 14
                IconBadge { symbol: "checkmark.shield.fill"; color: "#0A84FF"; size: 48 }
                ColumnLayout {
                    spacing: 3
                    Layout.fillWidth: true
                    Text { textFormat: Text.PlainText; text: Lang.pick("一次设置，永久有效", "Set up once, done for good"); color: Colors.primary; font: Fonts.brand(22, Font.Bold) }
                    Text {
                        textFormat: Text.PlainText
                        text: Lang.pick("授权后系统会记住" + view.appName + "，以后更新也不用再设置。", "macOS remembers these, even after updates.")
                        color: Colors.secondary
                        font: Fonts.system(13)
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
            }

            Repeater {
                model: [
                    { key: "fda", symbol: "internaldrive.fill", tint: Colors.orange,
                      title: Lang.pick("完全磁盘访问权限", "Full Disk Access"),
                      detail: Lang.pick("没有它，聊天文件、邮件等位置查不到。点「去开启」→ 在弹出的窗口里找到「" + view.appName + "」，把右边的开关打开；列表里没有就点左下角「+」，选桌面上的" + view.appName + "。",
                                        "Without it, chat files and Mail can't be checked. Click Open → find " + view.appName + " in the window and turn its switch on; if it's missing, click + and pick " + view.appName + ".") },
                    { key: "notifications", symbol: "bell.badge.fill", tint: Colors.red,
                      title: Lang.pick("通知", "Notifications"),
                      detail: Lang.pick("App 被删除时提醒清理残留、定时清理完成时通知你。", "Alerts for leftovers and scheduled clean-ups.") },
                    { key: "loginItem", symbol: "power", tint: Colors.green,
                      title: Lang.pick("登录时自动打开", "Open at Login"),
                      detail: Lang.pick("开机后在菜单栏和刘海自动运行，监控卸载和定时清理。", "Runs in the menu bar and notch after login.") }
                ]
                delegate: CardSurface {
                    id: row
                    required property var modelData
                    readonly property bool granted: modelData.key === "fda" ? PermissionCenter.fda
                                                  : modelData.key === "notifications" ? PermissionCenter.notifications === 2
                                                  : PermissionCenter.loginItem
                    Layout.fillWidth: true
                    Layout.preferredHeight: rowContent.implicitHeight + 24
                    radius: 14
                    RowLayout {
                        id: rowContent
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 12
                        IconBadge { symbol: row.modelData.symbol; color: row.modelData.tint; size: 38 }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text { textFormat: Text.PlainText; text: row.modelData.title; color: Colors.primary; font: Fonts.brand(14, Font.Bold) }
                            Detail { text: row.modelData.detail }
                            Detail {
                                objectName: "note_" + row.modelData.key
                                visible: text.length > 0
                                text: PermissionCenter.notes[row.modelData.key] ?? ""
                                color: Colors.primary
                            }
                        }
                        Symbol {
                            visible: row.granted
                            name: "checkmark.circle.fill"
                            color: Colors.green
                            size: TextScale.size(17)
                            scale: row.granted ? 1 : 0.01
                            opacity: row.granted ? 1 : 0
                            // The grant pops in only where it is seen: grants read
                            // while the intro step is up are simply there.
                            Behavior on scale { enabled: !MotionPolicy.reduced && row.visible; SpringAnimation { spring: 4; damping: 1 } }
                            Behavior on opacity { enabled: !MotionPolicy.reduced && row.visible; NumberAnimation { duration: 250 } }
                        }
                        VeskButton {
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

            RowLayout {
                spacing: 6
                Layout.fillWidth: true
                Symbol { name: "lock.fill"; color: Colors.secondary; size: TextScale.size(10.5); Layout.alignment: Qt.AlignTop }
                // In about even lines when it wraps, never with its last
                // word alone on the second ("…无法跳 / 过。"). Word joiners
                // (U+2060) between its Chinese characters keep each phrase
                // whole, so the lines break at its punctuation or spaces.
                Item {
                    id: adminNote
                    Layout.fillWidth: true
                    implicitWidth: adminNoteText.implicitWidth
                    implicitHeight: adminNoteText.height
                    Detail {
                        id: adminNoteText
                        objectName: "adminNote"
                        width: Fonts.evenWidth(text, font, adminNote.width)
                        text: Lang.pick("删除系统级文件时仍会弹出管理员密码框，这是 macOS 的安全机制，无法跳过。", "Deleting system-level files still asks for your admin password — macOS requires it.")
                              .replace(/([\u4e00-\u9fff])(?=[\u4e00-\u9fff])/g, "$1\u2060")
                    }
                }
            }

            VeskButton {
                objectName: "finishButton"
                text: PermissionCenter.allGranted ? Lang.pick("完成", "Done") : Lang.pick("稍后再说", "Later")
                prominent: true
                onClicked: view.finish()
            }
        }
    }
}
