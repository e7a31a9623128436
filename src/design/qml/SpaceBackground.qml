pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design

// The full-window page ground: the theme's background, and with `stars` a
// soft accent glow and 48 fixed stars.
Rectangle {
    id: ground
    property bool stars: true
    readonly property bool darkScheme: Theme.dark
    color: Theme.palette.background

    // The accent glow: from the accent at the point (0.5, 0.3) out to clear
    // at 480 points, dithered so the faint colour does not fall into rings.
    DitheredGlow {
        anchors.fill: parent
        visible: ground.stars
        color: Colors.alpha(Theme.palette.accent, ground.darkScheme ? 0.1 : 0.08)
        centerX: 0.5
        centerY: 0.3
        radius: 480
    }

    Repeater {
        model: ground.stars ? 48 : 0
        Rectangle {
            required property int index
            readonly property bool big: index % 7 === 0
            x: ground.width * ((41 + 137 * index) % 997) / 997
            y: ground.height * ((83 + 193 * index) % 991) / 991
            width: big ? 2.2 : 1.3
            height: width
            radius: width / 2
            color: ground.darkScheme ? "white" : Theme.palette.accent
            opacity: big ? 0.26 : 0.11
        }
    }
}
