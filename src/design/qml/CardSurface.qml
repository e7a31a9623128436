import QtQuick
import Vesk.Design

// The ground that cards, toasts and heroes sit on: the palette's surface, an
// optional tint over it at 0.65, and a hairline edge. `radius` makes the
// shape: a rounded rectangle, half the height for a capsule, half the side
// for a circle.
Item {
    id: surface
    property real radius: 18
    property color tint: "transparent"

    Rectangle {
        anchors.fill: parent
        radius: surface.radius
        color: Theme.palette.surface
    }
    Rectangle {
        anchors.fill: parent
        radius: surface.radius
        visible: surface.tint.a > 0
        color: surface.tint
        opacity: 0.65
    }
    Rectangle {
        anchors.fill: parent
        radius: surface.radius
        color: "transparent"
        border.width: 0.5
        border.color: Colors.alpha(Colors.base, 0.07)
    }
}
