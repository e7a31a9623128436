import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Widgets

// The large overview: header with the battery, free space beside the
// memory pressure, the usage bar, the advice card, the last clean-up and
// the quick actions.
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
                objectName: "spaceCaption"
                look: content.look
                text: content.live.spaceTight ? Lang.pick("空间偏紧", "Space is tight") : Lang.pick("可用空间", "Available")
            }
            WidgetBigNumber {
                look: content.look
                number: content.live.freeNumber
                unit: content.live.freeUnit
                size: 36
            }
        }
        MemoryColumn {
            Layout.alignment: Qt.AlignBottom
            look: content.look
            live: content.live
        }
    }
    WidgetUsageBar {
        Layout.fillWidth: true
        look: content.look
        live: content.live
    }
    AdviceCard {
        Layout.fillWidth: true
        Layout.fillHeight: true
        look: content.look
        live: content.live
        roomy: true
    }
    LastCleanRow {
        Layout.fillWidth: true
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
