import QtQuick
import QtQuick.Controls
import Vesk.Design

// One round button of the status panel's header: the symbol on a faint
// circle, brighter while hovered, red with a white symbol for the
// destructive one. Its help is both tooltip and accessible name.
AbstractButton {
    id: button
    required property string symbol
    required property string help
    property bool destructive: false
    implicitWidth: 24
    implicitHeight: 24
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    Accessible.name: help
    ToolTip.visible: hovered
    ToolTip.text: help
    ToolTip.delay: 600
    scale: pressed ? 0.94 : 1
    opacity: pressed ? 0.85 : 1
    Behavior on scale { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 120 } }

    background: Rectangle {
        radius: width / 2
        color: !button.hovered ? Colors.alpha(Colors.primary, 0.07)
             : button.destructive ? Colors.red : Colors.alpha(Colors.primary, 0.14)
        Behavior on color { enabled: !MotionPolicy.reduced; ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }
    }
    contentItem: Item {
        Symbol {
            anchors.centerIn: parent
            name: button.symbol
            size: 11 * TextScale.current
            color: !button.hovered ? Colors.secondary : button.destructive ? "white" : Colors.primary
        }
    }
}
