import QtQuick
import Vesk.Design

// A symbol on a tinted rounded tile. The tile keeps its size; the symbol
// grows with the text scale.
Item {
    id: badge
    property string symbol
    property color color: Theme.palette.accent
    property real size: 36

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: badge.size * 0.28
        color: Colors.alpha(badge.color, 0.12)
    }
    Symbol {
        anchors.centerIn: parent
        name: badge.symbol
        color: badge.color
        size: badge.size * 0.44 * TextScale.current
    }
}
