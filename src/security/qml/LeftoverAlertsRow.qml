import QtQuick
import Vesk.Design
import Vesk.Security

// The leftover alerts' switch, a row of the settings page's alerts.
PrefRow {
    id: row
    required property LeftoverAlertsSection section
    symbol: "app.badge.fill"
    tint: Theme.palette.apps
    title: Lang.pick("卸载残留提醒", "Leftover alerts")
    note: Lang.pick("在别处删除 App 时提示清理残留", "Offer cleanup when an app is deleted elsewhere")
    SmallSwitch {
        objectName: "watchSwitch"
        checked: row.section.watch
        onToggled: row.section.setWatch(checked)
    }
}
