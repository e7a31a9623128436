import QtQuick
import Vesk.Design
import Vesk.App
import Vesk.Monitor

// Privacy: Full Disk Access and the permission centre, the on-device model,
// and what may go over the network.
Column {
    id: tab
    property SettingsModel settings
    spacing: 18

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
                onClicked: tab.settings.openPermissions()
            }
        }
        PrefRow {
            available: tab.settings.isBuilt("onDeviceModel")
            symbol: "apple.intelligence"
            tint: Theme.palette.care
            title: Lang.pick("用端上模型理解问题", "Use the on-device model")
            note: Lang.pick("问Pemmo听不懂时交给 Apple 端上模型，不联网、不上传。当前：" + tab.settings.onDeviceStatus,
                            "Apple's on-device model helps when Pemmo doesn't understand. Nothing leaves your Mac. Status: "
                            + tab.settings.onDeviceStatus)
            SmallSwitch {
                objectName: "onDeviceSwitch"
                checked: tab.settings.onDevice
                onToggled: tab.settings.setOnDevice(checked)
            }
        }
    }

    SettingsGroup {
        width: tab.width
        title: Lang.pick("联网", "Network")
        PrefRow {
            symbol: "network"
            tint: Theme.palette.accent
            title: Lang.pick("联网功能", "Network features")
            note: Lang.pick("检查更新、网速测试、AI 连通检测；扫描清理不受影响",
                            "Updates, speed test, AI reachability; cleaning is unaffected")
            SmallSwitch {
                objectName: "networkSwitch"
                checked: tab.settings.networkOn
                onToggled: tab.settings.setNetworkOn(checked)
            }
        }
        PrefRow {
            objectName: "statsRow"
            active: tab.settings.networkOn
            symbol: "chart.bar.fill"
            tint: Theme.palette.care
            title: Lang.pick("匿名使用统计", "Anonymous usage stats")
            note: Lang.pick("帮开发者了解哪些功能有用：只发随机编号、版本和用了哪些页面，不含文件和聊天内容",
                            "Helps us see which features matter: a random ID, versions and pages used. No files or content")
            SmallSwitch {
                objectName: "statsSwitch"
                checked: tab.settings.statsOn
                onToggled: tab.settings.setStatsOn(checked)
            }
        }
        PrefRow {
            objectName: "autoUpdateRow"
            available: tab.settings.isBuilt("updater")
            active: tab.settings.networkOn
            symbol: "arrow.triangle.2.circlepath"
            tint: Theme.palette.space
            title: Lang.pick("自动检查Pemmo更新", "Check for Pemmo updates")
            SmallSwitch {
                objectName: "autoUpdateSwitch"
                checked: tab.settings.autoUpdate
                onToggled: tab.settings.setAutoUpdate(checked)
            }
        }
        PrefRow {
            objectName: "autoDownloadRow"
            available: tab.settings.isBuilt("updater")
            active: tab.settings.networkOn && tab.settings.autoUpdate
            symbol: "arrow.down.circle.fill"
            tint: Theme.palette.soft
            title: Lang.pick("后台下载更新", "Download updates in background")
            note: Lang.pick("下载并校验后，点「重启更新」才会安装", "Installs only after you click Restart to Update")
            SmallSwitch {
                objectName: "autoDownloadSwitch"
                checked: tab.settings.autoDownload
                onToggled: tab.settings.setAutoDownload(checked)
            }
        }
    }
}
