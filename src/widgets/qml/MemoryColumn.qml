import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Widgets

// The overview's memory pressure: "Memory", then a dot (red when critical,
// orange when elevated, else green through the accent rule) and the level's
// word; the level's advice as hover help.
Column {
    id: memory
    required property WidgetLook look
    required property WidgetLiveState live
    spacing: 2

    WidgetCaption {
        anchors.right: parent.right
        width: implicitWidth
        look: memory.look
        text: Lang.pick("内存", "Memory")
    }
    Row {
        anchors.right: parent.right
        spacing: 5
        Rectangle {
            objectName: "memoryDot"
            anchors.verticalCenter: parent.verticalCenter
            width: 7
            height: 7
            radius: 3.5
            color: memory.live.memoryLevel === 2 ? "#ff3b30" : memory.live.memoryLevel === 1 ? memory.look.orange
                                                                                            : memory.look.accent("#34c759")
        }
        Text {
            textFormat: Text.PlainText
            objectName: "memoryLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: memory.live.memoryLabel
            color: memory.look.primary
            font.pixelSize: memory.look.pt(17)
            font.weight: Font.DemiBold
        }
    }
    HoverHandler {
        id: hover
    }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 400
    ToolTip.text: memory.live.memoryAdvice
}
