import QtQuick
import Vesk.Design
import Vesk.Cleaning

// Automation › Alerts: the low-disk alert, then the rows other modules add
// to the group (the leftover alerts).
SettingsGroup {
    id: group
    required property AlertsSection section
    title: Lang.pick("提醒", "Alerts")
    PrefRow {
        available: group.section.built
        symbol: "externaldrive.fill.badge.exclamationmark"
        tint: Theme.palette.clean
        title: Lang.pick("磁盘空间预警", "Low disk warning")
        note: Lang.pick("空间偏紧时提醒（小硬盘约剩 30 GB，大硬盘剩 40 GB）",
                        "Alert when space gets tight (about 30 GB left on small drives, 40 GB on large)")
        SmallSwitch {
            objectName: "diskAlertSwitch"
            checked: group.section.diskAlert
            onToggled: group.section.setDiskAlert(checked)
        }
    }
    SettingsPlace {
        name: "automation.alerts"
        width: group.width
    }
}
