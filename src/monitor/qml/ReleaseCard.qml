import QtQuick
import QtQuick.Controls
import Vesk.Design

// One busy program of the sheet: its share as a ring around its icon, the
// figure, the name, the kind with its memory, and whether it is chosen.
// `modelData` holds { pid, name, value, valueText, orange, selected, kindText }.
Rectangle {
    id: card
    required property var modelData
    property bool byGPU: false
    signal toggled(int pid)
    objectName: "releaseCard_" + modelData.pid
    readonly property color tone: modelData.orange ? "orange" : Theme.palette.accent
    height: body.height + 24
    radius: 16
    color: modelData.selected ? Colors.alpha(Theme.palette.accent, 0.08) : Colors.alpha(Colors.base, 0.03)
    border.width: modelData.selected ? 1.5 : 1
    border.color: modelData.selected ? Theme.palette.accent : Colors.alpha(Colors.base, 0.08)
    opacity: enabled ? 1 : 0.6
    Accessible.role: Accessible.CheckBox
    Accessible.name: modelData.name + " " + Math.round(modelData.value) + "%"
    Accessible.checked: modelData.selected

    Column {
        id: body
        y: 12
        width: parent.width
        spacing: 4
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 74
            height: 74
            RingGauge {
                anchors.fill: parent
                lineWidth: 7
                segments: [{ value: Math.min(card.modelData.value / 100, 1), color: card.tone }]
            }
            Symbol {
                anchors.centerIn: parent
                name: "terminal"
                size: 26
                color: Colors.secondary
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: card.modelData.valueText
            font: Fonts.system(17, Font.DemiBold)
            color: card.tone
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width - 16
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: card.modelData.name
            font: Fonts.system(12, Font.Medium)
            color: Colors.primary
            elide: Text.ElideMiddle
            ToolTip.visible: nameHover.hovered
            ToolTip.text: Files.asWritten(card.modelData.name)
            HoverHandler { id: nameHover }
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: card.modelData.kindText
            font: Fonts.system(10)
            color: Colors.secondary
        }
    }
    Symbol {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 8
        name: card.modelData.selected ? "checkmark.circle.fill" : "circle"
        color: card.modelData.selected ? Theme.palette.accent : Colors.secondary
        size: 14
    }
    TapHandler {
        enabled: card.enabled
        onTapped: card.toggled(card.modelData.pid)
    }
}
