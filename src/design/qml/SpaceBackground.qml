pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Vesk.Design

// The full-window page ground: the theme's background, and with `stars` a
// soft accent glow and 48 fixed stars.
Rectangle {
    id: ground
    property bool stars: true
    readonly property bool darkScheme: Theme.dark
    color: Theme.palette.background

    // The accent glow: from the accent at the point (0.5, 0.3) out to clear
    // at 480 points.
    Shape {
        anchors.fill: parent
        visible: ground.stars
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: ground.width * 0.5
                centerY: ground.height * 0.3
                centerRadius: 480
                focalX: centerX
                focalY: centerY
                focalRadius: 30
                GradientStop { position: 0.0; color: Colors.alpha(Theme.palette.accent, ground.darkScheme ? 0.1 : 0.08) }
                GradientStop { position: 1.0; color: "transparent" }
            }
            startX: 0; startY: 0
            PathLine { x: ground.width; y: 0 }
            PathLine { x: ground.width; y: ground.height }
            PathLine { x: 0; y: ground.height }
            PathLine { x: 0; y: 0 }
        }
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
