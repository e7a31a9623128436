pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Widgets

// The medium performance widget: free space in a column 120 points wide,
// then processor, graphics, memory and temperature as a two-by-two grid.
RowLayout {
    id: content
    required property WidgetLook look
    required property WidgetLiveState live
    spacing: 14

    WidgetSpaceBlock {
        Layout.preferredWidth: 120
        Layout.fillWidth: false
        Layout.fillHeight: true
        look: content.look
        live: content.live
        numberSize: 30
        spacing: 6
        plainCaption: true
    }
    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true
        GridLayout {
            anchors.centerIn: parent
            columns: 2
            columnSpacing: 12
            rowSpacing: 8
            Repeater {
                model: content.live.gauges
                delegate: MetricGauge {
                    required property var modelData
                    look: content.look
                    reading: modelData
                    size: 42
                }
            }
        }
    }
}
