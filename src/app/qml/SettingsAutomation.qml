pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design
import Vesk.Cleaning
import Vesk.App

// Automation: the low-disk and leftover alerts, and the scheduled clean-up
// with its frequency, categories and a run button.
Column {
    id: tab
    property SettingsModel settings
    spacing: 18

    SettingsGroup {
        width: tab.width
        title: Lang.pick("提醒", "Alerts")
        PrefRow {
            available: tab.settings.isBuilt("autoClean")
            symbol: "externaldrive.fill.badge.exclamationmark"
            tint: Theme.palette.clean
            title: Lang.pick("磁盘空间预警", "Low disk warning")
            note: Lang.pick("空间偏紧时提醒（小硬盘约剩 30 GB，大硬盘剩 40 GB）",
                            "Alert when space gets tight (about 30 GB left on small drives, 40 GB on large)")
            SmallSwitch {
                objectName: "diskAlertSwitch"
                checked: tab.settings.diskAlert
                onToggled: tab.settings.setDiskAlert(checked)
            }
        }
        PrefRow {
            available: tab.settings.isBuilt("appWatcher")
            symbol: "app.badge.fill"
            tint: Theme.palette.apps
            title: Lang.pick("卸载残留提醒", "Leftover alerts")
            note: Lang.pick("在别处删除 App 时提示清理残留", "Offer cleanup when an app is deleted elsewhere")
            SmallSwitch {
                objectName: "watchSwitch"
                checked: tab.settings.watch
                onToggled: tab.settings.setWatch(checked)
            }
        }
    }

    ScheduledCleanSection {
        width: tab.width
        section: tab.settings.scheduledClean
    }
}
