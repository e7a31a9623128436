pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design
import Vesk.App
import Vesk.Monitor

// Privacy › Permissions: Full Disk Access and the permission centre, then
// the rows the modules add.
Column {
    id: tab
    required property SettingsModel section

    readonly property bool fda: SystemStatus.hasFDA

    SettingsGroup {
        width: tab.width
        title: Lang.pick("权限", "Permissions")
        PrefRow {
            symbol: tab.fda ? "checkmark.shield.fill" : "exclamationmark.shield.fill"
            tint: tab.fda ? Theme.palette.space : Theme.palette.clean
            title: tab.fda ? Lang.pick("完全磁盘访问已开启", "Full Disk Access granted")
                           : Lang.pick("完全磁盘访问未开启", "No Full Disk Access")
            note: tab.fda ? "" : Lang.pick("没开时有些位置扫不到", "Some places can't be scanned without it")
            VeskButton {
                objectName: "permissionCenterButton"
                text: Lang.pick("权限中心", "Permission Center")
                onClicked: tab.section.openPermissions()
            }
        }
        // Rows the modules add (the assistant's on-device model).
        SettingsPlace {
            name: "privacy.permissions"
            width: tab.width
        }
    }
}
