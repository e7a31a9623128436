pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design
import Vesk.Cleaning

// The scheduled clean-up's group of the settings page: its switch and, while
// it is on, the frequency, the categories, the next date and a run button.
SettingsGroup {
    id: group
    required property ScheduledCleanSettings section
    title: Lang.pick("定时清理", "Scheduled Clean-up")

    PrefRow {
        available: group.section.built
        symbol: "calendar.badge.clock"
        tint: Theme.palette.space
        title: Lang.pick("定时自动清理", "Scheduled clean-up")
        note: Lang.pick("只清你勾选的类别，移到废纸篓", "Only the categories you pick")
        SmallSwitch {
            objectName: "autoCleanSwitch"
            checked: group.section.enabled
            onToggled: group.section.setEnabled(checked)
        }
    }
    // The schedule, while the scheduled clean-up is on.
    Item {
        visible: group.section.enabled
        width: group.width
        height: panel.height + 28
        enabled: group.section.built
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
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: Lang.pick("频率", "Frequency")
                        font: Fonts.scaledSystem12
                        color: Colors.primary
                    }
                    SegmentedPicker {
                        objectName: "autoDaysPicker"
                        width: Math.max(220, wholeWidth)
                        accessibleName: Lang.pick("频率", "Frequency")
                        options: [
                            { value: 1, label: Lang.pick("每天", "Daily") },
                            { value: 7, label: Lang.pick("每周", "Weekly") },
                            { value: 30, label: Lang.pick("每月", "Monthly") }
                        ]
                        value: group.section.days
                        onPicked: v => group.section.setDays(v)
                    }
                }
                Grid {
                    columns: Math.max(1, Math.floor(panelColumn.width / 170))
                    rowSpacing: 6
                    columnSpacing: 0
                    Repeater {
                        model: group.section.choices
                        delegate: Row {
                            id: choice
                            required property var modelData
                            width: panelColumn.width / Math.max(1, Math.floor(panelColumn.width / 170))
                            spacing: 6
                            CheckBox {
                                id: box
                                objectName: "autoCategory_" + choice.modelData.id
                                anchors.verticalCenter: parent.verticalCenter
                                checked: group.section.categories.indexOf(choice.modelData.id) >= 0
                                Accessible.name: choice.modelData.title
                                onToggled: group.section.setCategory(choice.modelData.id, checked)
                            }
                            // A title too long for its column at a large
                            // text size takes a second line rather than
                            // being cut ("Popular Chinese Ap…").
                            Text {
                                textFormat: Text.PlainText
                                objectName: "autoCategoryTitle_" + choice.modelData.id
                                anchors.verticalCenter: parent.verticalCenter
                                width: choice.width - box.width - 12
                                text: choice.modelData.title
                                font: Fonts.scaledSystem12
                                color: Colors.primary
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
                Item {
                    width: panelColumn.width
                    height: runButton.implicitHeight
                    Text {
                        textFormat: Text.PlainText
                        objectName: "autoNextText"
                        anchors.verticalCenter: parent.verticalCenter
                        width: runButton.x - 12
                        text: group.section.nextText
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
                        text: group.section.running ? Lang.pick("清理中…", "Cleaning…") : Lang.pick("立即运行", "Run Now")
                        enabled: group.section.built && group.section.categories.length > 0 && !group.section.running
                        onClicked: group.section.runNow()
                    }
                }
            }
        }
    }
}
