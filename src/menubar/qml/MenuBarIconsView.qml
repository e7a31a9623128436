pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Menubar

// The menu bar icons page: the manager's switch and options, then, while it
// runs, the tray's icons by section to drag between, and how the tray and
// the sections go together here.
Item {
    id: view
    required property MenuBarIconsPage page
    objectName: "page_menuBarIcons"

    Flickable {
        id: scroll
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.height + 56
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { objectName: "pageScrollBar"; policy: size < 1.0 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

        Column {
            id: column
            x: 28
            y: 28
            width: scroll.width - 56
            spacing: 18

            PageHeader {
                width: column.width
                title: Lang.pick("菜单栏图标", "Menu Bar Icons")
                subtitle: Lang.pick("隐藏、收纳、排序菜单栏图标，刘海再也不会挡住它们",
                                    "Hide, tuck away and reorder menu bar icons so the notch never hides them")
            }

            IconsSettingsCard {
                width: column.width
                page: view.page
            }

            IconsSectionsCard {
                visible: view.page.active
                width: column.width
                page: view.page
                dragLayer: view
            }

            GlassCard {
                objectName: "trayHelp"
                visible: view.page.active && !view.page.simple
                width: column.width
                padding: 20
                radius: 16
                Column {
                    width: parent.width
                    spacing: 12
                    Text {
                        textFormat: Text.PlainText
                        text: Lang.pick("托盘自己摆放图标", "The tray lays out its own icons")
                        font: Fonts.brand(14, Font.Bold)
                        color: Colors.primary
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: Lang.pick("这个桌面的托盘会照常显示所有图标，位置由托盘自己安排。这里的分区只决定Pemmo箭头的抽屉里列出哪些：“收纳”里的图标点箭头就能打开。",
                                        "This desktop's tray still shows every icon and places them itself. The sections here decide what Pemmo's arrow lists in its drawer: icons that are Tucked Away open from there.")
                        font: Fonts.scaledSystem12
                        color: Colors.secondary
                    }
                }
            }
        }
    }
}
