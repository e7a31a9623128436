pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Menubar

// The quick toggles: four columns of round buttons, tinted while on.
Column {
    id: grid
    required property MenuBarPanel panel
    spacing: 10

    Text {
        textFormat: Text.PlainText
        text: Lang.pick("快捷开关", "Quick Toggles")
        font: Fonts.system(10.5, Font.DemiBold)
        color: Colors.secondary
    }
    Grid {
        id: cells
        columns: 4
        columnSpacing: 6
        rowSpacing: 12
        readonly property real cellWidth: (grid.width - 3 * columnSpacing) / 4
        Repeater {
            model: grid.panel.tools
            delegate: AbstractButton {
                id: tool
                required property var modelData
                readonly property bool isOn: modelData.on === true
                readonly property color tint: modelData.destructive === true ? Colors.red : Theme.palette.accent
                objectName: "tool_" + modelData.id
                width: cells.cellWidth
                implicitHeight: column.implicitHeight
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                scale: pressed ? 0.94 : 1
                opacity: pressed ? 0.85 : 1
                Accessible.name: modelData.title
                ToolTip.visible: hovered
                ToolTip.text: modelData.detail
                ToolTip.delay: 600
                onClicked: grid.panel.toggleTool(modelData.id)
                background: null
                Column {
                    id: column
                    spacing: 5
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 40
                        height: 40
                        radius: 20
                        color: tool.isOn ? tool.tint : Colors.alpha(Colors.primary, 0.07)
                        Behavior on color { enabled: !MotionPolicy.reduced; ColorAnimation { duration: 300; easing.type: Easing.OutBack } }
                        Symbol {
                            anchors.centerIn: parent
                            name: tool.modelData.symbol
                            size: 14 * TextScale.current
                            color: tool.isOn ? "white" : Colors.alpha(Colors.primary, 0.75)
                        }
                    }
                    // A long title takes a second line ("Hide Desktop /
                    // Icons") at the size of the others, and a third at the
                    // largest text sizes ("Hide / Desktop / Icons"). A title without
                    // spaces (Chinese) that is a little too long would leave
                    // its last character alone on that line ("隐藏桌面图 / 标"):
                    // it is broken in the middle instead.
                    TextMetrics {
                        id: oneLine
                        font: title.font
                        text: tool.modelData.title
                    }
                    Text {
                        id: title
                        textFormat: Text.PlainText
                        objectName: "toolTitle"
                        width: tool.width
                        horizontalAlignment: Text.AlignHCenter
                        text: {
                            const whole = tool.modelData.title;
                            if (whole.indexOf(" ") >= 0 || oneLine.advanceWidth <= width)
                                return whole;
                            const half = Math.ceil(whole.length / 2);
                            return whole.slice(0, half) + "\n" + whole.slice(half);
                        }
                        font: Fonts.system(10, Font.Medium)
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        color: tool.isOn ? Colors.primary : Colors.secondary
                    }
                }
            }
        }
    }
}
