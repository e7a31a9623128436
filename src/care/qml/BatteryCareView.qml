import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Care

// Battery care: the battery as read when the page opened with its capacity
// verdict, or a line saying there is none; the reminder switch, the hours
// at full charge before it, and the care tip.
Item {
    id: view
    required property BatteryCarePage model
    objectName: "page_batteryCare"

    Flickable {
        id: scroll
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.height + 56
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 28
            y: 28
            width: scroll.width - 56
            spacing: 18

            PageHeader {
                width: column.width
                title: Lang.pick("充电养护", "Battery Care")
                subtitle: Lang.pick("少插满电，电池更耐用", "Charge smarter, keep the battery healthy")
            }

            GlassCard {
                width: column.width
                Text {
                    textFormat: Text.PlainText
                    objectName: "batteryCareNone"
                    visible: !view.model.hasBattery
                    width: parent.width
                    text: Lang.pick("这台 Mac 没有电池，不需要充电养护。", "This Mac has no battery, so there is nothing to look after.")
                    font: Fonts.scaledSystem13Regular
                    color: Colors.secondary
                    wrapMode: Text.Wrap
                }
                Column {
                    visible: view.model.hasBattery
                    // The card is as tall as what it holds, hidden or not.
                    height: visible ? implicitHeight : 0
                    width: parent.width
                    spacing: 14
                    Row {
                        spacing: 28
                        Repeater {
                            model: [
                                { title: Lang.pick("当前电量", "Charge"), value: view.model.chargeText },
                                { title: Lang.pick("最大容量", "Max Capacity"), value: view.model.capacityText },
                                { title: Lang.pick("循环次数", "Cycles"), value: view.model.cyclesText }
                            ]
                            delegate: Column {
                                required property var modelData
                                spacing: 4
                                Text {
                                    textFormat: Text.PlainText
                                    text: parent.modelData.title
                                    font: Fonts.scaledSystem11
                                    color: Colors.secondary
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    text: parent.modelData.value
                                    font: Fonts.system(20, Font.Bold)
                                    color: Colors.primary
                                }
                            }
                        }
                    }
                    Row {
                        spacing: 10
                        Text {
                            textFormat: Text.PlainText
                            text: view.model.stateText + "  ·  " + view.model.ratedCyclesText
                            font: Fonts.scaledSystem12
                            color: Colors.secondary
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "batteryCareVerdict"
                            text: view.model.verdict
                            font: Fonts.system(12, Font.DemiBold)
                            color: view.model.capacityLow ? Colors.orange : Colors.green
                        }
                    }
                }
            }

            // The reminder and the tip are for a battery: a Mac without one
            // has nothing they could act on.
            Group_ {
                width: column.width
                visible: view.model.hasBattery
                title: Lang.pick("满电提醒", "Full-Charge Reminder")
                GlassCard {
                    width: parent.width
                    padding: 0
                    Column {
                        width: parent.width
                        SettingsRow {
                            width: parent.width
                            symbol: "bell.badge.fill"
                            title: Lang.pick("插着电源满电太久时提醒我", "Remind me when it stays full on power too long")
                            detail: Lang.pick("拔掉电源用一会儿，提醒会重新开始计时", "Unplugging starts the count again")
                            SmallSwitch {
                                objectName: "batteryCareSwitch"
                                checked: view.model.remindersEnabled
                                onToggled: view.model.remindersEnabled = checked
                            }
                        }
                        SettingsRow {
                            width: parent.width
                            symbol: "clock"
                            locked: !view.model.remindersEnabled
                            title: Lang.pick("满电多久后提醒", "Remind after full for")
                            detail: Lang.pick("小时", "hours")
                            SegmentedPicker {
                                objectName: "batteryCareHours"
                                width: 180
                                accessibleName: Lang.pick("小时", "Hours")
                                segmentName: "hours_"
                                options: [{ value: 2, label: "2" }, { value: 3, label: "3" },
                                          { value: 4, label: "4" }, { value: 6, label: "6" }]
                                value: view.model.fullHours
                                onPicked: chosen => view.model.fullHours = chosen
                            }
                        }
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "batteryCareTip"
                visible: view.model.hasBattery
                width: column.width
                text: Lang.pick("小贴士：锂电池长时间停在 100% 会老得更快。常插电时，偶尔拔掉电源用到 80% 左右再充，电池更耐用。",
                                "Tip: lithium batteries age faster when kept at 100%. If you are mostly plugged in, now and then unplug and run down to about 80% before charging again.")
                font: Fonts.scaledSystem12
                color: Colors.secondary
                wrapMode: Text.Wrap
            }
        }
    }
}
