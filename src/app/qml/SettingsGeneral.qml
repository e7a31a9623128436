pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App

// General: ease of use, basics (language, login item, silent start),
// cleaning (deletion mode, whitelist) and about.
Column {
    id: tab
    property SettingsModel settings
    spacing: 18

    SettingsGroup {
        width: tab.width
        title: Lang.pick("使用方式", "Ease of Use")
        PrefRow {
            symbol: "textformat.size"
            tint: Theme.palette.accent
            title: Lang.pick("字号", "Text size")
            note: Lang.pick("整个界面的字一起放大，看着不费劲", "Enlarges text across the whole app")
            SegmentedPicker {
                objectName: "textScalePicker"
                width: 220
                accessibleName: Lang.pick("字号", "Text size")
                options: [
                    { value: 1.0, label: Lang.pick("标准", "Standard") },
                    { value: 1.15, label: Lang.pick("大", "Large") },
                    { value: 1.3, label: Lang.pick("特大", "Extra Large") }
                ]
                value: tab.settings.textScale
                onPicked: v => tab.settings.setTextScale(v)
            }
        }
        PrefRow {
            symbol: "square.grid.2x2"
            tint: Theme.palette.care
            title: Lang.pick("简单模式", "Simple mode")
            note: Lang.pick("侧边栏只留体检、清理、卸载、问Pemmo，其余收进「更多功能」；Pemmo不自言自语",
                            "Sidebar keeps only checkup, clean, uninstall and Ask; the rest goes under More. Pemmo stays quiet")
            SmallSwitch {
                objectName: "simpleModeSwitch"
                checked: tab.settings.simpleMode
                onToggled: tab.settings.setSimpleMode(checked)
            }
        }
    }

    SettingsGroup {
        width: tab.width
        title: Lang.pick("基本", "Basics")
        PrefRow {
            symbol: "globe"
            tint: Theme.palette.space
            title: Lang.pick("语言", "Language")
            SegmentedPicker {
                objectName: "languagePicker"
                width: 240
                accessibleName: Lang.pick("语言", "Language")
                options: [
                    { value: "system", label: Lang.pick("跟随系统", "System") },
                    { value: "zh", label: "简体中文" },
                    { value: "en", label: "English" }
                ]
                value: tab.settings.language
                onPicked: v => tab.settings.setLanguage(v)
            }
        }
        PrefRow {
            symbol: "power"
            tint: Theme.palette.clean
            title: Lang.pick("登录时自动打开", "Open at login")
            SmallSwitch {
                objectName: "launchAtLoginSwitch"
                checked: tab.settings.launchAtLogin
                onToggled: tab.settings.setLaunchAtLogin(checked)
            }
        }
        PrefRow {
            objectName: "silentLoginRow"
            visible: tab.settings.launchAtLogin
            symbol: "moon.zzz.fill"
            tint: Theme.palette.care
            title: Lang.pick("静默启动", "Start silently")
            note: Lang.pick("只在菜单栏和刘海运行，不弹出窗口", "Menu bar & notch only, no window")
            SmallSwitch {
                objectName: "silentLoginSwitch"
                checked: tab.settings.silentLogin
                onToggled: tab.settings.setSilentLogin(checked)
            }
        }
    }

    SettingsGroup {
        width: tab.width
        title: Lang.pick("清理", "Cleaning")
        footer: Lang.pick("白名单里的文件夹永远不会被扫描和清理。", "Folders on the whitelist are never scanned or cleaned.")
        PrefRow {
            symbol: "trash.fill"
            tint: Theme.palette.apps
            title: Lang.pick("删除方式", "Deletion")
            note: Lang.pick("移到废纸篓的清理都能一键撤销", "Trashed items can be undone in one click")
            SegmentedPicker {
                objectName: "deleteModePicker"
                width: Lang.english ? 250 : 220
                accessibleName: Lang.pick("删除方式", "Deletion")
                options: [
                    { value: "trash", label: Lang.pick("移到废纸篓", "Move to Trash") },
                    { value: "permanent", label: Lang.pick("永久删除", "Delete Permanently") }
                ]
                value: tab.settings.deleteMode
                onPicked: v => tab.settings.setDeleteMode(v)
            }
        }
        PrefRow {
            symbol: "hand.raised.fill"
            tint: Theme.palette.accent
            title: Lang.pick("白名单（永不清理）", "Whitelist (never cleaned)")
            note: tab.settings.whitelist.length > 0
                  ? Lang.pick(tab.settings.whitelist.length + " 个文件夹", tab.settings.whitelist.length + " folders")
                  : Lang.pick("还没有添加文件夹", "No folders yet")
            VeskButton {
                objectName: "addFolderButton"
                symbol: "plus"
                text: Lang.pick("添加文件夹", "Add Folder")
                onClicked: tab.settings.addWhitelistFolder()
            }
        }
        Repeater {
            model: tab.settings.whitelist
            delegate: Item {
                id: line
                required property string modelData
                width: tab.width
                height: 34
                Symbol {
                    x: 14 + (26 - width) / 2
                    anchors.verticalCenter: parent.verticalCenter
                    name: "folder.fill"
                    size: 13
                    color: Theme.palette.space
                }
                Text {
                    x: 54
                    width: parent.width - x - 50
                    anchors.verticalCenter: parent.verticalCenter
                    text: tab.settings.displayPath(line.modelData)
                    font: Fonts.scaledSystem12
                    color: Colors.primary
                    elide: Text.ElideMiddle
                }
                AbstractButton {
                    id: removeButton
                    objectName: "removeWhitelist"
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    hoverEnabled: true
                    Accessible.name: Lang.pick("移除", "Remove")
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: Lang.pick("移除", "Remove")
                    onClicked: tab.settings.removeWhitelistPath(line.modelData)
                    background: Item {}
                    contentItem: Symbol {
                        name: "minus.circle.fill"
                        size: 14
                        color: Colors.secondary
                    }
                }
            }
        }
    }

    SettingsGroup {
        width: tab.width
        title: Lang.pick("关于", "About")
        PrefRow {
            available: tab.settings.isBuilt("feedback")
            symbol: "bubble.left.and.text.bubble.right.fill"
            tint: Theme.palette.care
            title: Lang.pick("反馈", "Feedback")
            note: Lang.pick("想要的功能、遇到的问题都可以说，会附上版本号 " + tab.settings.versionText,
                            "Ideas or problems welcome; version " + tab.settings.versionText + " is attached")
            VeskButton {
                text: Lang.pick("提反馈", "Send Feedback")
            }
        }
        PrefRow {
            symbol: "clock.arrow.circlepath"
            tint: Theme.palette.soft
            title: Lang.pick("清理记录", "History")
            note: tab.settings.totalFreedText
            VeskButton {
                objectName: "historyButton"
                text: Lang.pick("查看", "Open")
                onClicked: tab.settings.openHistory()
            }
        }
    }
}
