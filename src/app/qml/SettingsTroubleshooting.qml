pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App

// Advanced › Troubleshooting: safe mode, the crash reports and the
// folder-measurement budget.
Column {
    id: tab
    required property SettingsModel section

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
                checked: tab.section.safeMode
                onToggled: tab.section.setSafeMode(checked)
            }
        }
        PrefRow {
            symbol: "stethoscope"
            tint: Theme.palette.care
            title: Lang.pick("诊断日志", "Diagnostics")
            note: tab.section.crashSummary
            VeskButton {
                objectName: "openCrashReportButton"
                text: Lang.pick("打开", "Open")
                onClicked: tab.section.openLatestCrashReport()
            }
        }
        PrefRow {
            symbol: "speedometer"
            tint: Theme.palette.space
            title: Lang.pick("目录测量并发上限", "Directory measurement budget")
            note: Lang.pick("省电时最多 2 个、发烫时 1 个；不改变扫描范围",
                            "At most 2 when saving power, 1 when hot; coverage unchanged")
            PickerBox {
                id: budget
                objectName: "budgetPicker"
                width: 80
                model: [2, 4, 6]
                // A stored value other than 2, 4 or 6 selects nothing.
                currentIndex: tab.section.budgetIndex
                displayText: currentIndex >= 0 ? String(currentValue) : ""
                Accessible.name: Lang.pick("目录测量并发上限", "Directory measurement budget")
                onActivated: index => tab.section.setScanIOConcurrency(2 + 2 * index)
            }
        }
    }
}
