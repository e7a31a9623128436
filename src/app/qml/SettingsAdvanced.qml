pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App
import Vesk.Cleaning

// Advanced: the app's own energy use, troubleshooting (safe mode, crash
// reports, the folder-measurement budget) and, while there are any, the
// application backups an earlier slimming left behind.
Column {
    id: tab
    property SettingsModel settings
    spacing: 18

    // Shown once the section has something to show.
    SettingsGroup {
        width: tab.width
        visible: energy.implicitHeight > 0
        title: Lang.pick("Pemmo自己的耗电", "Pemmo's Own Energy Use")
        SelfEnergySection {
            id: energy
            width: tab.width
        }
    }

    SettingsGroup {
        width: tab.width
        title: Lang.pick("排查问题", "Troubleshooting")
        PrefRow {
            symbol: "cross.case.fill"
            tint: Theme.palette.apps
            title: Lang.pick("安全模式", "Safe mode")
            note: Lang.pick("暂停刘海面板、后台监控和温度读取", "Pauses notch, background watcher and sensors")
            SmallSwitch {
                objectName: "safeModeSwitch"
                checked: tab.settings.safeMode
                onToggled: tab.settings.setSafeMode(checked)
            }
        }
        PrefRow {
            symbol: "stethoscope"
            tint: Theme.palette.care
            title: Lang.pick("诊断日志", "Diagnostics")
            note: tab.settings.crashSummary
            VeskButton {
                objectName: "openCrashReportButton"
                text: Lang.pick("打开", "Open")
                onClicked: tab.settings.openLatestCrashReport()
            }
        }
        PrefRow {
            symbol: "speedometer"
            tint: Theme.palette.space
            title: Lang.pick("目录测量并发上限", "Directory measurement budget")
            note: Lang.pick("省电时最多 2 个、发烫时 1 个；不改变扫描范围",
                            "At most 2 when saving power, 1 when hot; coverage unchanged")
            ComboBox {
                id: budget
                objectName: "budgetPicker"
                width: 80
                model: [2, 4, 6]
                // A stored value other than 2, 4 or 6 selects nothing.
                currentIndex: tab.settings.budgetIndex
                displayText: currentIndex >= 0 ? String(currentValue) : ""
                Accessible.name: Lang.pick("目录测量并发上限", "Directory measurement budget")
                onActivated: index => tab.settings.setScanIOConcurrency(2 + 2 * index)
            }
        }
    }

    // Restore puts the backup back in the application's place (its current
    // copy goes to the Trash first); Delete moves the backup to the Trash.
    // The list follows the slimmer's, so the group goes with its last line.
    SettingsGroup {
        id: backupsGroup
        objectName: "oldBackupsGroup"
        readonly property SlimModel slim: CleaningPages.slimmer
        width: tab.width
        visible: backupsGroup.slim.backups.length > 0
        title: Lang.pick("旧版瘦身备份", "Old Slimming Backups")
        footer: Lang.pick("旧版瘦身留下的原版备份，确认 App 正常后可删除。",
                          "Original backups from the old slimming; delete once apps work.")
        Repeater {
            model: backupsGroup.slim.backups
            delegate: Item {
                id: backupLine
                required property var modelData
                width: tab.width
                height: 44
                FileIconImage {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 26
                    height: 26
                    path: backupLine.modelData.path
                }
                Text {
                    x: 54
                    width: buttons.x - x - 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: backupLine.modelData.name
                    font: Fonts.scaledSystem12
                    color: Colors.primary
                    elide: Text.ElideMiddle
                }
                Row {
                    id: buttons
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    VeskButton {
                        objectName: "restoreBackupButton"
                        text: Lang.pick("还原", "Restore")
                        onClicked: backupsGroup.slim.startRestoreBackup(backupLine.modelData.path)
                    }
                    VeskButton {
                        objectName: "deleteBackupButton"
                        text: Lang.pick("删除", "Delete")
                        onClicked: backupsGroup.slim.startDeleteBackup(backupLine.modelData.path)
                    }
                }
            }
        }
    }
}
