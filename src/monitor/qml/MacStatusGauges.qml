pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Monitor

// The gauges row: the disk's free space, the processor, graphics, memory
// and temperature rings, and the battery when there is one, each an equal
// share of the width.
Row {
    id: gauges
    required property MacStatus status
    readonly property var disk: status.disk
    readonly property var battery: status.battery
    readonly property int count: 5 + (battery.known ? 1 : 0)
    readonly property real share: width / count
    // The rings grow with the text size, so the figures inside them read
    // whole at the largest text ("52.34" rather than "52.…"), within their
    // share of the row.
    readonly property real ring: Math.max(62, Math.min(Math.round(62 * TextScale.current), Math.floor(share) - 4))

    function toneColor(tone, second) {
        return tone === 2 ? Colors.destructiveFill : tone === 1 ? second : Theme.palette.accent
    }

    // Disk
    Column {
        width: gauges.share
        spacing: 6
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: gauges.ring
            height: gauges.ring
            RingGauge {
                objectName: "diskRing"
                anchors.fill: parent
                lineWidth: 6
                readonly property color tone: gauges.toneColor(gauges.disk.tone, "orange")
                segments: [{ value: gauges.disk.fraction, color: tone }]
            }
            Column {
                anchors.centerIn: parent
                Text {
                    textFormat: Text.PlainText
                    objectName: "diskNumber"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: gauges.disk.number
                    font: Fonts.system(13, Font.DemiBold)
                    color: Colors.primary
                    width: gauges.ring - 16
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: gauges.disk.unit + " " + Lang.pick("可用", "free")
                    font: Fonts.system(8)
                    color: Colors.secondary
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: Lang.pick("磁盘", "Disk")
            font: Fonts.system(10, Font.Medium)
            color: Colors.secondary
        }
    }

    Repeater {
        model: gauges.status.rings
        delegate: Column {
            id: ring
            required property var modelData
            width: gauges.share
            spacing: 6
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: gauges.ring
                height: gauges.ring
                RingGauge {
                    anchors.fill: parent
                    lineWidth: 6
                    segments: [{ value: ring.modelData.value, color: Theme.palette.accent }]
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: ring.modelData.text
                    font: Fonts.system(12, Font.DemiBold)
                    color: Colors.primary
                }
                MouseArea {
                    id: hover
                    anchors.fill: parent
                    hoverEnabled: true
                }
                ToolTip.visible: hover.containsMouse
                ToolTip.text: ring.modelData.tip
            }
            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: ring.modelData.name
                font: Fonts.system(10, Font.Medium)
                color: Colors.secondary
            }
        }
    }

    // Battery
    Column {
        objectName: "batteryGauge"
        visible: gauges.battery.known
        width: gauges.share
        spacing: 6
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: gauges.ring
            height: gauges.ring
            readonly property color tone: gauges.toneColor(gauges.battery.tone || 0, "#34c759")
            RingGauge {
                anchors.fill: parent
                lineWidth: 6
                segments: [{ value: (gauges.battery.percent || 0) / 100, color: parent.tone }]
            }
            Symbol {
                anchors.centerIn: parent
                name: gauges.battery.charging ? "bolt.fill" : "battery.75percent"
                size: 14
                color: parent.tone
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: Lang.pick("电池", "Battery") + " " + (gauges.battery.percent || 0) + "%"
            font: Fonts.system(10, Font.Medium)
            color: Colors.secondary
        }
    }
}
