import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Widgets

// Free space: the header, then at the bottom "Available" (or the tight
// warning), the free amount and the usage bar.
ColumnLayout {
    id: block
    required property WidgetLook look
    required property WidgetLiveState live
    property real numberSize: 34
    // The performance widget says "Available" even while space is tight.
    property bool plainCaption: false
    spacing: 8

    WidgetHeader {
        look: block.look
    }
    Item {
        Layout.fillHeight: true
    }
    WidgetCaption {
        objectName: "spaceCaption"
        Layout.fillWidth: true
        look: block.look
        text: block.live.spaceTight && !block.plainCaption ? Lang.pick("空间偏紧", "Space is tight") : Lang.pick("可用空间", "Available")
    }
    WidgetBigNumber {
        Layout.fillWidth: true
        look: block.look
        number: block.live.freeNumber
        unit: block.live.freeUnit
        size: block.numberSize
    }
    WidgetUsageBar {
        Layout.fillWidth: true
        look: block.look
        live: block.live
    }
}
