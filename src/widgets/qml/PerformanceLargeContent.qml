pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Widgets

// The large performance widget: header, free space beside the junk lines,
// the usage bar, four gauges, the processor chart and the quick actions.
ColumnLayout {
    id: content
    required property WidgetLook look
    required property WidgetLiveState live
    property var actions: ["clean", "checkup"]
    spacing: 10

    WidgetLargeHeader {
        Layout.fillWidth: true
        look: content.look
        live: content.live
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBottom
            WidgetCaption {
                look: content.look
                text: Lang.pick("可用空间", "Available")
            }
            WidgetBigNumber {
                look: content.look
                number: content.live.freeNumber
                unit: content.live.freeUnit
                size: 36
            }
        }
        Column {
            Layout.alignment: Qt.AlignBottom
            spacing: 2
            Repeater {
                model: content.live.cleanableLine !== "" ? [content.live.cleanableLine, content.live.freedLine]
                                                         : [content.live.freedLine]
                delegate: Text {
                    textFormat: Text.PlainText
                    required property string modelData
                    objectName: "junkLine"
                    anchors.right: parent ? parent.right : undefined
                    text: modelData
                    color: content.look.soft
                    font.pixelSize: content.look.pt(11)
                    font.weight: Font.Medium
                }
            }
        }
    }
    WidgetUsageBar {
        Layout.fillWidth: true
        look: content.look
        live: content.live
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 0
        Repeater {
            model: content.live.gauges
            delegate: Item {
                id: cell
                required property var modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: gauge.implicitHeight
                MetricGauge {
                    id: gauge
                    anchors.horizontalCenter: parent.horizontalCenter
                    look: content.look
                    reading: cell.modelData
                    size: 44
                }
            }
        }
    }
    CpuChartCard {
        Layout.fillWidth: true
        Layout.fillHeight: true
        look: content.look
        live: content.live
    }
    QuickActionRow {
        Layout.fillWidth: true
        look: content.look
        live: content.live
        actions: content.actions
    }
}
