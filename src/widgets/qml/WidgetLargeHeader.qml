import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Widgets

// The large widgets' header: the mark and name, and on the right the
// battery's level (with a bolt while charging) when there is a battery.
RowLayout {
    id: header
    required property WidgetLook look
    required property WidgetLiveState live
    spacing: 4

    WidgetHeader {
        look: header.look
    }
    Item {
        Layout.fillWidth: true
    }
    Row {
        objectName: "batteryLabel"
        visible: header.live.hasBattery
        spacing: 3
        Symbol {
            objectName: "batterySymbol"
            anchors.verticalCenter: parent.verticalCenter
            name: header.live.charging ? "battery.100percent.bolt" : "battery.75percent"
            size: header.look.pt(11)
            color: header.look.soft
        }
        Text {
            textFormat: Text.PlainText
            objectName: "batteryText"
            anchors.verticalCenter: parent.verticalCenter
            text: header.live.batteryText
            color: header.look.soft
            font.pixelSize: header.look.pt(11)
            font.weight: Font.DemiBold
        }
    }
}
