pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App

// The Finder-menu page: whether the context menu is on, one button to switch
// it, the way to the system's Extensions settings, and what the menu offers.
Item {
    id: view
    objectName: "page_finderMenu"
    property FinderMenuModel menu: FinderMenuModel {}
    // Pictures show a fixed status instead of reading it.
    property bool readOnAppear: true

    readonly property bool isOn: menu.status === "enabled"

    Component.onCompleted: if (readOnAppear) menu.refresh()

    Flickable {
        id: scroller
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.height + 56
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 28
            y: 28
            width: scroller.width - 56
            spacing: 18

            PageHeader {
                width: parent.width
                title: Lang.pick("右键菜单", "Finder Menu")
                subtitle: Lang.pick("在访达里右键：新建文件、拷贝路径、在终端打开，或交给Pemmo分析和卸载",
                                    "Right-click in Finder to create files, copy paths, open Terminal, or hand things to Pemmo")
            }

            GlassCard {
                id: card
                objectName: "finderMenuCard"
                width: parent.width
                padding: 20
                radius: 16

                Item {
                    width: card.width - 2 * card.padding
                    height: Math.max(statusRow.implicitHeight, buttons.implicitHeight)

                    Row {
                        id: statusRow
                        anchors.left: parent.left
                        anchors.right: buttons.left
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 14
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: view.isOn ? "checkmark.circle.fill" : "contextualmenu.and.cursorarrow"
                            color: view.isOn ? Colors.green : Colors.orange
                            size: Fonts.px(22)
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: statusRow.width - Fonts.px(22) * 1.15 - 14 - (spinner.visible ? spinner.width + 14 : 0)
                            spacing: 3
                            Text {
                                textFormat: Text.PlainText
                                objectName: "finderMenuTitle"
                                width: parent.width
                                text: view.menu.title
                                font: Fonts.brand(14, Font.Bold)
                                color: Colors.primary
                                wrapMode: Text.Wrap
                            }
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                text: view.menu.detail
                                font: Fonts.scaledSystem10_5
                                color: Colors.secondary
                                wrapMode: Text.Wrap
                            }
                        }
                        Spinner {
                            id: spinner
                            anchors.verticalCenter: parent.verticalCenter
                            visible: view.menu.working
                        }
                    }
                    Row {
                        id: buttons
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 14
                        VeskButton {
                            anchors.verticalCenter: parent.verticalCenter
                            objectName: "finderMenuSwitch"
                            text: view.isOn ? Lang.pick("关闭", "Turn Off") : Lang.pick("开启右键菜单", "Turn On")
                            prominent: !view.isOn
                            enabled: !view.menu.working
                            onClicked: view.menu.toggle()
                        }
                        VeskButton {
                            anchors.verticalCenter: parent.verticalCenter
                            objectName: "finderMenuSettings"
                            visible: view.menu.canOpenSystemSettings
                            text: Lang.pick("系统设置", "System Settings")
                            onClicked: view.menu.openSystemSettings()
                        }
                    }
                }
            }

            Grid {
                id: features
                width: parent.width
                columns: Math.max(1, Math.floor((width + 12) / (240 + 12)))
                columnSpacing: 12
                rowSpacing: 12
                readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns

                Repeater {
                    model: [
                        { symbol: "doc.badge.plus", title: Lang.pick("新建文件", "New File"),
                          detail: Lang.pick("文本、Markdown、RTF、JSON、HTML、Word、Excel", "Text, Markdown, RTF, JSON, HTML, Word, Excel") },
                        { symbol: "link", title: Lang.pick("拷贝路径 / 名称", "Copy Path / Name"),
                          detail: Lang.pick("选中多个时每行一个", "One per line for multiple items") },
                        { symbol: "terminal", title: Lang.pick("在终端中打开", "Open in Terminal"),
                          detail: Lang.pick("装了 iTerm 时也可以用 iTerm", "iTerm too, if installed") },
                        { symbol: "chart.pie", title: Lang.pick("分析文件夹空间", "Analyze Folder"),
                          detail: Lang.pick("直接在空间地图里打开", "Opens it in Space Map") },
                        { symbol: "trash", title: Lang.pick("用Pemmo彻底卸载", "Uninstall with Pemmo"),
                          detail: Lang.pick("右键 App 时出现，删除前仍会让你确认", "Shown for apps; you still confirm before anything is removed") },
                        { symbol: "eye", title: Lang.pick("显示 / 隐藏隐藏文件", "Show / Hide Hidden Files"),
                          detail: Lang.pick("一键切换", "One-click toggle") }
                    ]
                    delegate: Row {
                        id: featureRow
                        required property var modelData
                        width: features.cellWidth
                        spacing: 8
                        Item {
                            width: 26
                            height: Fonts.px(15) * 1.15
                            anchors.verticalCenter: parent.verticalCenter
                            Symbol {
                                anchors.centerIn: parent
                                name: featureRow.modelData.symbol
                                color: Theme.palette.accentText
                                size: Fonts.px(15)
                            }
                        }
                        Column {
                            width: featureRow.width - 26 - 8
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                text: featureRow.modelData.title
                                font: Fonts.system(12, Font.DemiBold)
                                color: Colors.primary
                                elide: Text.ElideRight
                            }
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                text: featureRow.modelData.detail
                                font: Fonts.scaledSystem10_5
                                color: Colors.secondary
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
        }
    }
}
