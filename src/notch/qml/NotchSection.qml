import QtQuick
import Vesk.Design
import Vesk.Notch

// The notch group of the settings page: the panel's switch and, while it is
// on, the panel's own settings.
SettingsGroup {
    id: group
    required property NotchSettingsSection section
    title: Lang.pick("刘海", "Notch")
    PrefRow {
        objectName: "notchRow"
        active: !group.section.safeMode
        inactiveReason: Lang.pick("安全模式下暂停；可在「高级 › 排查问题」里关闭安全模式",
                                  "Paused in safe mode; turn safe mode off under Advanced › Troubleshooting")
        symbol: "rectangle.topthird.inset.filled"
        tint: Theme.palette.care
        title: Lang.pick("刘海面板", "Notch panel")
        note: Lang.pick("悬停展开状态，拖文件暂存，清理进度和结果也在这里",
                        "Hover for stats, drop files to shelve, see clean-up progress and results")
        SmallSwitch {
            objectName: "notchSwitch"
            checked: group.section.on
            onToggled: group.section.setOn(checked)
        }
    }
    NotchSettings {
        section: group.section
        visible: group.section.on
        width: group.width
    }
}
