import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Vesk.Design

// One quick tool: its symbol on a circle, its title and a line under it (On,
// Off, what it does, or that this machine lacks it), tinted while on.
T.AbstractButton {
    id: button
    // The page's tile: title, line, symbol, on, unsupported, destructive,
    // tooltip, accessibleValue.
    property var tile: ({})
    signal tapped()

    readonly property bool on: tile.on === true
    readonly property color tint: tile.destructive === true ? Colors.red : Theme.palette.accent

    padding: 12
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    onClicked: button.tapped()

    Accessible.name: tile.title ?? ""
    Accessible.description: tile.accessibleValue ?? ""
    ToolTip.visible: hovered && (tile.tooltip ?? "").length > 0
    ToolTip.delay: 600
    ToolTip.text: tile.tooltip ?? ""

    transform: Scale {
        origin.x: button.width / 2
        origin.y: button.height / 2
        xScale: button.pressed ? 0.97 : 1
        yScale: button.pressed ? 0.97 : 1
        Behavior on xScale { enabled: !MotionPolicy.reduced; NumberAnimation { duration: Motion.pressDuration } }
        Behavior on yScale { enabled: !MotionPolicy.reduced; NumberAnimation { duration: Motion.pressDuration } }
    }

    background: CardSurface {
        radius: 18
        tint: button.on ? Colors.alpha(button.tint, 0.18) : "transparent"
        Behavior on tint { enabled: !MotionPolicy.reduced; ColorAnimation { duration: 300; easing.type: Easing.OutQuad } }
    }

    contentItem: Row {
        spacing: 12
        opacity: button.tile.unsupported === true ? 0.6 : 1

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 38
            height: 38
            radius: 19
            color: button.on ? button.tint : Colors.alpha(button.tint, 0.12)
            Behavior on color { enabled: !MotionPolicy.reduced; ColorAnimation { duration: 300; easing.type: Easing.OutQuad } }
            Symbol {
                anchors.centerIn: parent
                name: button.tile.symbol ?? ""
                size: Fonts.px(16)
                color: button.on ? "white" : button.tint
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 38 - 12
            spacing: 2
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: button.tile.title ?? ""
                font: Fonts.system(14, Font.DemiBold)
                color: Colors.primary
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                objectName: "tileLine"
                width: parent.width
                text: button.tile.line ?? ""
                font: Fonts.scaledSystem10_5
                color: button.on ? button.tint : Colors.secondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
