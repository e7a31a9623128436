import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Widgets

// The medium advice widget: the free space in a column 112 points wide
// beside the advice card.
RowLayout {
    id: content
    required property WidgetLook look
    required property WidgetLiveState live
    spacing: 12

    WidgetSpaceBlock {
        Layout.preferredWidth: 112
        Layout.fillWidth: false
        Layout.fillHeight: true
        look: content.look
        live: content.live
        numberSize: 28
        spacing: 6
    }
    AdviceCard {
        Layout.fillWidth: true
        Layout.fillHeight: true
        look: content.look
        live: content.live
    }
}
