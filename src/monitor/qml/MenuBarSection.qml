pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Monitor

// The menu bar group of the settings page: the status item with its style
// and metric chips.
Column {
    id: tab
    required property MenuBarSettingsSection section

    SettingsGroup {
        width: tab.width
        title: Lang.pick("菜单栏", "Menu Bar")
        footer: tab.section.on
                ? Lang.pick("托盘图标的位置由桌面自己的托盘安排。想让Pemmo一直看得见，请在托盘自己的设置里把它设为一直显示。",
                            "This desktop's tray places every icon itself. To keep Pemmo in view, set it to always shown in the tray's own settings.")
                : ""
        PrefRow {
            available: tab.section.built
            symbol: "menubar.rectangle"
            tint: Theme.palette.accent
            title: Lang.pick("菜单栏状态", "Menu bar stats")
            SmallSwitch {
                objectName: "menuBarSwitch"
                checked: tab.section.on
                onToggled: tab.section.setOn(checked)
            }
        }
        PrefRow {
            visible: tab.section.on
            available: tab.section.built
            symbol: "face.smiling"
            tint: Theme.palette.clean
            title: Lang.pick("样式", "Style")
            note: Lang.pick("Pemmo的表情跟着第一个选中的指标变，点开再看数字",
                            "Pemmo's face follows the first selected metric; click it for numbers")
            SegmentedPicker {
                objectName: "menuBarStylePicker"
                width: Math.max(150, wholeWidth)
                accessibleName: Lang.pick("样式", "Style")
                options: [
                    { value: "ring", label: "Pemmo" },
                    { value: "text", label: Lang.pick("文字", "Text") }
                ]
                value: tab.section.style
                onPicked: v => tab.section.setStyle(v)
            }
        }
        // The metric chips, lined up with the row titles above.
        Item {
            visible: tab.section.on
            width: tab.width
            height: chips.implicitHeight + 20
            enabled: tab.section.built
            opacity: enabled ? 1 : 0.45
            Row {
                id: chips
                x: 54
                y: 10
                width: parent.width - 54 - 14
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    width: 40
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("显示", "Show")
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                }
                Flow {
                    width: chips.width - 48
                    spacing: 6
                    Repeater {
                        model: tab.section.metricChoices
                        delegate: AbstractButton {
                            id: chip
                            required property var modelData
                            readonly property bool chosen: tab.section.selectedMetrics.indexOf(modelData.id) >= 0
                            objectName: "metricChip_" + modelData.id
                            leftPadding: 10
                            rightPadding: 10
                            topPadding: 5
                            bottomPadding: 5
                            focusPolicy: Qt.NoFocus
                            Accessible.role: Accessible.CheckBox
                            Accessible.name: modelData.title
                            Accessible.checked: chosen
                            onClicked: tab.section.toggleMetric(modelData.id)
                            background: Rectangle {
                                radius: height / 2
                                color: chip.chosen ? Colors.alpha(Theme.palette.accent, 0.18) : Colors.alpha(Colors.base, 0.05)
                            }
                            contentItem: Row {
                                spacing: 4
                                Symbol {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: chip.modelData.symbol
                                    size: 11 * TextScale.current
                                    color: chip.chosen ? Theme.palette.accent : Colors.secondary
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: chip.modelData.title
                                    font: Fonts.scaledSystem12
                                    color: chip.chosen ? Theme.palette.accent : Colors.secondary
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
