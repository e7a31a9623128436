pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design
import Vesk.App

// Privacy › Network: what may go over the network.
Column {
    id: tab
    required property SettingsModel section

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
                checked: tab.section.networkOn
                onToggled: tab.section.setNetworkOn(checked)
            }
        }
        PrefRow {
            objectName: "statsRow"
            active: tab.section.networkOn
            inactiveReason: Lang.pick("先打开上面的「联网功能」", "Turn on Network features above first")
            symbol: "chart.bar.fill"
            tint: Theme.palette.care
            title: Lang.pick("匿名使用统计", "Anonymous usage stats")
            note: Lang.pick("帮开发者了解哪些功能有用：只发随机编号、版本和用了哪些页面，不含文件和聊天内容",
                            "Helps us see which features matter: a random ID, versions and pages used. No files or content")
            SmallSwitch {
                objectName: "statsSwitch"
                checked: tab.section.statsOn
                onToggled: tab.section.setStatsOn(checked)
            }
        }
        PrefRow {
            objectName: "autoUpdateRow"
            available: tab.section.updaterBuilt
            active: tab.section.networkOn
            inactiveReason: Lang.pick("先打开上面的「联网功能」", "Turn on Network features above first")
            symbol: "arrow.triangle.2.circlepath"
            tint: Theme.palette.space
            title: Lang.pick("自动检查Pemmo更新", "Check for Pemmo updates")
            SmallSwitch {
                objectName: "autoUpdateSwitch"
                checked: tab.section.autoUpdate
                onToggled: tab.section.setAutoUpdate(checked)
            }
        }
        PrefRow {
            objectName: "autoDownloadRow"
            available: tab.section.updaterBuilt
            active: tab.section.networkOn && tab.section.autoUpdate
            inactiveReason: !tab.section.networkOn
                            ? Lang.pick("先打开上面的「联网功能」", "Turn on Network features above first")
                            : Lang.pick("先打开「自动检查Pemmo更新」", "Turn on Check for Pemmo updates first")
            symbol: "arrow.down.circle.fill"
            tint: Theme.palette.soft
            title: Lang.pick("后台下载更新", "Download updates in background")
            note: Lang.pick("下载并校验后，点「重启更新」才会安装", "Installs only after you click Restart to Update")
            SmallSwitch {
                objectName: "autoDownloadSwitch"
                checked: tab.section.autoDownload
                onToggled: tab.section.setAutoDownload(checked)
            }
        }
    }
}
