import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App
import Vesk.Capture

// The application's menus: About, the sidebar and quick-search commands, and
// the Tools menu that opens pages directly.
MenuBar {
    id: bar
    objectName: "mainMenu"
    required property MainWindowController controller

    // Menu texts follow the language setting while the window stays open.
    readonly property bool english: Lang.english
    // Menus read a single "&" as the mark of a keyboard mnemonic; a doubled
    // one shows as itself, so every menu text comes out with its "&" doubled.
    function pick(zh, en) {
        return (bar.english ? en : zh).replace(/&/g, "&&")
    }

    function openPage(page) {
        bar.controller.openPage(page)
    }

    // A menu closed with Escape while the pointer rests on its title leaves
    // the stock bar thinking a menu is open: the next title the pointer
    // passes opens on hover, and the click on it closes it again, so that
    // click seems to do nothing. After such a close the title is triggered
    // once more, which is how the bar itself shuts its open menu.
    property bool titleClicked: false
    delegate: MenuBarItem {
        onTriggered: bar.titleClicked = true // qmllint disable unqualified
    }
    function settle(menu: Menu) {
        Qt.callLater(() => { // qmllint disable type
            const clicked = bar.titleClicked
            bar.titleClicked = false
            if (clicked || menu.visible)
                return
            for (let i = 0; i < bar.count; ++i) {
                const title = bar.itemAt(i) as MenuBarItem
                if (title && title.menu === menu && title.highlighted && title.hovered) {
                    title.triggered()
                    bar.titleClicked = false
                }
            }
        })
    }

    // The actions, and so their shortcuts, live from the start; each menu
    // makes its items at its first opening (a menu item is a dozen objects).
    // Each action belongs to its menu, as an item of that menu would: a
    // shortcut then reaches it whatever sheet is open over the window.
    Component {
        id: separator
        MenuSeparator {}
    }
    // Each menu's entries show their shortcuts.
    Component {
        id: entry
        MainMenuItem {}
    }

    // The width of `menu`'s widest entry, so that a menu is as wide as its
    // longest text with its shortcut (the stock menu keeps one fixed width
    // and cuts such an entry short).
    function widest(menu: Menu): real {
        let width = 0
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            if (item)
                width = Math.max(width, item.implicitWidth)
        }
        return width
    }

    // Puts the entries into `menu` once; null stands for a separator.
    function fill(menu: Menu, entries: list<Action>) {
        if (menu.count > 0)
            return
        for (const entry of entries) {
            if (entry)
                menu.addAction(entry)
            else
                menu.addItem(separator.createObject(bar) as MenuSeparator)
        }
    }

    Menu {
        id: pemmoMenu
        delegate: entry
        onAboutToHide: bar.settle(pemmoMenu)
        contentWidth: bar.widest(pemmoMenu)
        title: "Pemmo"
        readonly property list<Action> actions: [
            Action {
                id: aboutAction
                text: bar.pick("关于Pemmo", "About Pemmo")
                onTriggered: AboutPanel.show()
            },
            Action {
                id: quitAction
                text: bar.pick("退出Pemmo", "Quit Pemmo")
                // QtQuick registers StandardKey in C++ at run time; Qt 6.4's qmllint cannot see it.
                shortcut: StandardKey.Quit // qmllint disable unqualified
                onTriggered: Qt.quit()
            }
        ]
        onAboutToShow: {
            bar.titleClicked = false
            bar.fill(pemmoMenu, [aboutAction, null, quitAction])
        }
    }
    Menu {
        id: viewMenu
        delegate: entry
        onAboutToHide: bar.settle(viewMenu)
        contentWidth: bar.widest(viewMenu)
        title: bar.pick("显示", "View")
        readonly property list<Action> actions: [
            Action {
                id: sidebarAction
                text: bar.pick("收起 / 展开侧边栏", "Toggle Sidebar")
                shortcut: "Meta+Ctrl+S"
                onTriggered: bar.controller.toggleSidebar()
            },
            Action {
                id: searchAction
                text: bar.pick("快速搜索…", "Quick Search…")
                shortcut: "Ctrl+K"
                onTriggered: bar.controller.togglePalette()
            }
        ]
        onAboutToShow: {
            bar.titleClicked = false
            bar.fill(viewMenu, [sidebarAction, searchAction])
        }
    }
    Menu {
        id: toolsMenu
        delegate: entry
        onAboutToHide: bar.settle(toolsMenu)
        contentWidth: bar.widest(toolsMenu)
        title: bar.pick("工具", "Tools")
        readonly property list<Action> actions: [
            Action { id: diagnoseAction; text: bar.pick("电脑问题向导", "Troubleshooter"); onTriggered: bar.openPage("diagnose") },
            Action { id: growthAction; text: bar.pick("空间增长账单", "Space Growth"); onTriggered: bar.openPage("spaceGrowth") },
            Action { id: workbenchAction; text: bar.pick("文件工作台", "File Workbench"); onTriggered: bar.openPage("workbench") },
            Action { id: captureAction; text: bar.pick("截图与贴图", "Capture & Pin"); onTriggered: bar.openPage("screenshots") },
            Action {
                id: regionAction
                text: bar.pick("截取区域", "Capture Region")
                shortcut: "Alt+Ctrl+S"
                onTriggered: CapturePages.studio.captureRegion()
            },
            Action { id: assistantAction; text: bar.pick("问Pemmo", "Ask Pemmo"); onTriggered: bar.openPage("assistant") },
            Action { id: weeklyAction; text: bar.pick("每周报告", "Weekly Report"); onTriggered: bar.openPage("weeklyReport") },
            Action { id: desktopAction; text: bar.pick("桌面收纳", "Desktop Vesk"); onTriggered: bar.openPage("desktopVesk") }
        ]
        onAboutToShow: {
            bar.titleClicked = false
            bar.fill(toolsMenu, [diagnoseAction, growthAction, workbenchAction, captureAction, regionAction,
                                 null, assistantAction, weeklyAction, desktopAction])
        }
    }
}
