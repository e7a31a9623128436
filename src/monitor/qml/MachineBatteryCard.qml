pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design

// The battery: maximum capacity on a ring with its verdict, the state, three
// tiles and six figures.
Column {
    id: card
    property var battery: ({})
    spacing: 18

    function toneColor(tone) {
        return tone === "green" ? Colors.green : tone === "orange" ? Colors.orange : Colors.secondary
    }

    Row {
        spacing: 24
        Column {
            spacing: 6
            Item {
                width: 108
                height: 108
                RingGauge {
                    anchors.fill: parent
                    lineWidth: 12
                    segments: [{ value: card.battery.capacity || 0, color: card.toneColor(card.battery.tone) }]
                }
                Column {
                    anchors.centerIn: parent
                    Text {
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: card.battery.capacityText || "—"
                        font: Fonts.system(26, Font.Bold)
                        color: Colors.primary
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Lang.pick("最大容量", "Max Capacity")
                        font: Fonts.scaledSystem10
                        color: Colors.secondary
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: card.battery.verdict || ""
                font: Fonts.system(11, Font.DemiBold)
                color: card.toneColor(card.battery.verdictTone)
            }
        }
        Column {
            spacing: 12
            anchors.verticalCenter: parent.verticalCenter
            Row {
                spacing: 8
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: card.battery.charging ? "battery.100percent.bolt" : "battery.75percent"
                    size: 14
                    color: Colors.primary
                }
                Text {
                    textFormat: Text.PlainText
                    text: Lang.pick("电池", "Battery")
                    font: Fonts.brand(14, Font.Bold)
                    color: Colors.primary
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "machineBatteryState"
                    text: card.battery.state || ""
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                }
            }
            Row {
                spacing: 10
                Repeater {
                    model: [
                        { title: Lang.pick("循环次数", "Cycles"), value: card.battery.cycles, unit: card.battery.cyclesUnit },
                        { title: Lang.pick("当前电量", "Charge"), value: card.battery.charge, unit: card.battery.chargeUnit },
                        { title: Lang.pick("电池温度", "Temp"), value: card.battery.temperature, unit: card.battery.temperatureUnit }
                    ]
                    Rectangle {
                        id: tile
                        required property var modelData
                        width: 120
                        height: tileColumn.implicitHeight + 16
                        radius: 12
                        color: Qt.rgba(Colors.primary.r, Colors.primary.g, Colors.primary.b, 0.04)
                        Column {
                            id: tileColumn
                            x: 12
                            y: 8
                            spacing: 2
                            Text {
                                textFormat: Text.PlainText
                                text: tile.modelData.title
                                font: Fonts.scaledSystem10_5
                                color: Colors.secondary
                            }
                            Row {
                                spacing: 2
                                Text {
                                    id: tileValue
                                    textFormat: Text.PlainText
                                    objectName: "machineTile_" + tile.modelData.title
                                    text: tile.modelData.value || "—"
                                    font: Fonts.digits(22, Font.DemiBold)
                                    color: Colors.primary
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    anchors.baseline: tileValue.baseline
                                    visible: (tile.modelData.unit || "").length > 0
                                    text: tile.modelData.unit || ""
                                    font: Fonts.scaledSystem10_5
                                    color: Colors.secondary
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    Rectangle {
        width: card.width
        height: 1
        color: Colors.quaternary
    }
    Grid {
        columns: 3
        columnSpacing: 28
        rowSpacing: 8
        Repeater {
            model: [
                { label: Lang.pick("设计容量", "Design"), value: card.battery.design },
                { label: Lang.pick("满电容量", "Full Charge"), value: card.battery.full },
                { label: Lang.pick("电压", "Voltage"), value: card.battery.voltage },
                { label: Lang.pick("功率", "Power"), value: card.battery.power },
                { label: Lang.pick("充电器", "Adapter"), value: card.battery.adapter },
                { label: Lang.pick("首次使用", "First Used"), value: card.battery.firstUse }
            ]
            Row {
                id: pair
                required property var modelData
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    text: pair.modelData.label
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                }
                Text {
                    textFormat: Text.PlainText
                    text: pair.modelData.value || "—"
                    font: Fonts.digits(12, Font.DemiBold)
                    color: Colors.primary
                }
            }
        }
    }
}
