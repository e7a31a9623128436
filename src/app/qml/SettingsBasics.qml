pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design
import Vesk.App

// General › Basics: the language, opening at login and the silent start.
Column {
    id: tab
    required property SettingsModel section

    SettingsGroup {
        width: tab.width
        title: Lang.pick("基本", "Basics")
        PrefRow {
            symbol: "globe"
            tint: Theme.palette.space
            title: Lang.pick("语言", "Language")
            SegmentedPicker {
                objectName: "languagePicker"
                width: Math.max(240, wholeWidth)
                accessibleName: Lang.pick("语言", "Language")
                options: [
                    { value: "system", label: Lang.pick("跟随系统", "System") },
                    { value: "zh", label: "简体中文" },
                    { value: "en", label: "English" }
                ]
                value: tab.section.language
                onPicked: v => tab.section.setLanguage(v)
            }
        }
        PrefRow {
            symbol: "power"
            tint: Theme.palette.clean
            title: Lang.pick("登录时自动打开", "Open at login")
            SmallSwitch {
                objectName: "launchAtLoginSwitch"
                checked: tab.section.launchAtLogin
                onToggled: tab.section.setLaunchAtLogin(checked)
            }
        }
        PrefRow {
            objectName: "silentLoginRow"
            visible: tab.section.launchAtLogin
            symbol: "moon.zzz.fill"
            tint: Theme.palette.care
            title: Lang.pick("静默启动", "Start silently")
            note: Lang.pick("只在菜单栏和刘海运行，不弹出窗口", "Menu bar & notch only, no window")
            SmallSwitch {
                objectName: "silentLoginSwitch"
                checked: tab.section.silentLogin
                onToggled: tab.section.setSilentLogin(checked)
            }
        }
    }
}
