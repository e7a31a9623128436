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

    Menu {
        title: "Pemmo"
        Action {
            text: bar.pick("关于Pemmo", "About Pemmo")
            onTriggered: AboutPanel.show()
        }
        MenuSeparator {}
        Action {
            text: bar.pick("退出 Pemmo", "Quit Pemmo")
            // QtQuick registers StandardKey in C++ at run time; Qt 6.4's qmllint cannot see it.
            shortcut: StandardKey.Quit // qmllint disable unqualified
            onTriggered: Qt.quit()
        }
    }
    Menu {
        title: bar.pick("显示", "View")
        Action {
            text: bar.pick("收起 / 展开侧边栏", "Toggle Sidebar")
            shortcut: "Meta+Ctrl+S"
            onTriggered: bar.controller.toggleSidebar()
        }
        Action {
            text: bar.pick("快速搜索…", "Quick Search…")
            shortcut: "Ctrl+K"
            onTriggered: bar.controller.togglePalette()
        }
    }
    Menu {
        title: bar.pick("工具", "Tools")
        Action { text: bar.pick("电脑问题向导", "Troubleshooter"); onTriggered: bar.openPage("diagnose") }
        Action { text: bar.pick("空间增长账单", "Space Growth"); onTriggered: bar.openPage("spaceGrowth") }
        Action { text: bar.pick("文件工作台", "File Workbench"); onTriggered: bar.openPage("workbench") }
        Action { text: bar.pick("截图与贴图", "Capture & Pin"); onTriggered: bar.openPage("screenshots") }
        Action {
            text: bar.pick("截取区域", "Capture Region")
            shortcut: "Alt+Ctrl+S"
            onTriggered: CapturePages.studio.captureRegion()
        }
        MenuSeparator {}
        Action { text: bar.pick("问Pemmo", "Ask Pemmo"); onTriggered: bar.openPage("assistant") }
        Action { text: bar.pick("每周报告", "Weekly Report"); onTriggered: bar.openPage("weeklyReport") }
        Action { text: bar.pick("桌面收纳", "Desktop Vesk"); onTriggered: bar.openPage("desktopVesk") }
    }
}
