pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Overview

// "Try asking" and the nine suggestion chips, indented by the avatar's width
// and spacing; a chip sends its text.
Column {
    id: suggestions
    objectName: "suggestions"
    signal picked(string text)
    readonly property var chips: [
        Lang.pick("你都能帮我做什么？", "What can you do?"),
        Lang.pick("现在有什么要处理的？", "What should I take care of?"),
        Lang.pick("帮我腾出 20GB", "Free up 20 GB for me"),
        Lang.pick("为什么风扇一直转？", "Why is my fan always on?"),
        Lang.pick("空间怎么又满了？", "Why is my storage full again?"),
        Lang.pick("电池还健康吗？", "Is my battery healthy?"),
        Lang.pick("微信占了多少空间？", "How much space does WeChat use?"),
        Lang.pick("开机变慢了", "Startup got slow"),
        Lang.pick("桌面好乱", "My desktop is a mess")
    ]

    leftPadding: 44
    topPadding: 6
    spacing: 8

    Text {
        textFormat: Text.PlainText
        text: Lang.pick("可以这样问", "Try asking")
        font: Fonts.system(12)
        color: Colors.secondary
    }
    FlowRow {
        objectName: "chips"
        width: suggestions.width - suggestions.leftPadding
        spacing: 8
        Repeater {
            model: suggestions.chips
            AbstractButton {
                id: chip
                required property string modelData
                required property int index
                objectName: "chip_" + index
                text: modelData
                hoverEnabled: true
                focusPolicy: Qt.NoFocus
                leftPadding: 12
                rightPadding: 12
                topPadding: 6
                bottomPadding: 6
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                onClicked: suggestions.picked(modelData)
                background: Rectangle {
                    radius: height / 2
                    color: Colors.alpha(Theme.palette.accent, chip.hovered ? 0.16 : 0.1)
                    border.width: 1
                    border.color: Colors.alpha(Theme.palette.accent, 0.25)
                }
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: chip.text
                    font: Fonts.system(12)
                    color: Colors.primary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
