import QtQuick
import QtQuick.Controls
import Vesk.Design

// A borderless symbol button of the workbench's rows, its tooltip also its
// accessible name.
AbstractButton {
    id: button
    property string symbol
    property string tip
    implicitWidth: 24
    implicitHeight: 24
    hoverEnabled: true
    opacity: enabled ? 1 : 0.35
    Accessible.name: tip
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.delay: 600
    ToolTip.text: tip
    background: Rectangle {
        radius: 6
        color: button.hovered ? Colors.alpha(Colors.base, 0.08) : "transparent"
    }
    contentItem: Item {
        Symbol {
            anchors.centerIn: parent
            name: button.symbol
            size: 12
            color: Colors.secondary
        }
    }
}
