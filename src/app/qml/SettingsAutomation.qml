pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design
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

    SettingsGroup {
        width: tab.width
        title: Lang.pick("定时清理", "Scheduled Clean-up")
        PrefRow {
            available: tab.settings.isBuilt("autoClean")
            symbol: "calendar.badge.clock"
            tint: Theme.palette.space
            title: Lang.pick("定时自动清理", "Scheduled clean-up")
            note: Lang.pick("只清你勾选的类别，移到废纸篓", "Only the categories you pick")
            SmallSwitch {
                objectName: "autoCleanSwitch"
                checked: tab.settings.autoClean
                onToggled: tab.settings.setAutoClean(checked)
            }
        }
        // The schedule, while the scheduled clean-up is on.
        Item {
            visible: tab.settings.autoClean
            width: tab.width
            height: panel.height + 28
            enabled: tab.settings.isBuilt("autoClean")
            opacity: enabled ? 1 : 0.45
            Rectangle {
                id: panel
                x: 14
                y: 14
                width: parent.width - 28
                height: panelColumn.implicitHeight + 24
                radius: 12
                color: Colors.alpha(Colors.primary, 0.04)
                Column {
                    id: panelColumn
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 10
                    Row {
                        spacing: 12
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: Lang.pick("频率", "Frequency")
                            font: Fonts.scaledSystem12
                            color: Colors.primary
                        }
                        SegmentedPicker {
                            objectName: "autoDaysPicker"
                            width: 220
                            accessibleName: Lang.pick("频率", "Frequency")
                            options: [
                                { value: 1, label: Lang.pick("每天", "Daily") },
                                { value: 7, label: Lang.pick("每周", "Weekly") },
                                { value: 30, label: Lang.pick("每月", "Monthly") }
                            ]
                            value: tab.settings.autoDays
                            onPicked: v => tab.settings.setAutoDays(v)
                        }
                    }
                    Grid {
                        columns: Math.max(1, Math.floor(panelColumn.width / 170))
                        rowSpacing: 6
                        columnSpacing: 0
                        Repeater {
                            model: tab.settings.autoCleanChoices
                            delegate: Row {
                                id: choice
                                required property var modelData
                                width: panelColumn.width / Math.max(1, Math.floor(panelColumn.width / 170))
                                spacing: 6
                                CheckBox {
                                    id: box
                                    objectName: "autoCategory_" + choice.modelData.id
                                    anchors.verticalCenter: parent.verticalCenter
                                    checked: tab.settings.autoCats.indexOf(choice.modelData.id) >= 0
                                    Accessible.name: choice.modelData.title
                                    onToggled: tab.settings.setAutoCategory(choice.modelData.id, checked)
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: choice.width - box.width - 12
                                    text: choice.modelData.title
                                    font: Fonts.scaledSystem12
                                    color: Colors.primary
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                    Item {
                        width: panelColumn.width
                        height: runButton.implicitHeight
                        Text {
                            objectName: "autoNextText"
                            anchors.verticalCenter: parent.verticalCenter
                            width: runButton.x - 12
                            text: tab.settings.autoNextText
                            font: Fonts.scaledSystem10_5
                            color: Colors.secondary
                            elide: Text.ElideRight
                        }
                        // Disabled with nothing to clean and while a run
                        // started here goes on.
                        VeskButton {
                            id: runButton
                            objectName: "runNowButton"
                            anchors.right: parent.right
                            symbol: "play.fill"
                            text: tab.settings.autoRunning ? Lang.pick("清理中…", "Cleaning…") : Lang.pick("立即运行", "Run Now")
                            enabled: tab.settings.isBuilt("autoClean") && tab.settings.autoCats.length > 0 && !tab.settings.autoRunning
                            onClicked: tab.settings.runAutoCleanNow()
                        }
                    }
                }
            }
        }
    }
}
