import QtQuick
import QtQuick.Shapes
import Vesk.Design

// The black shape hanging from the top edge: the top corners flare outwards
// (concave), the bottom corners are round; the body is inset by the top
// radius on both sides. Both radii animate when they change.
Shape {
    id: shape

    property real topRadius: 6
    property real bottomRadius: 10
    property color fillColor: "black"
    property color strokeColor: "transparent"
    property real strokeWidth: -1

    Behavior on topRadius {
        enabled: !MotionPolicy.reduced
        SpringAnimation { spring: 4; damping: 0.4 }
    }
    Behavior on bottomRadius {
        enabled: !MotionPolicy.reduced
        SpringAnimation { spring: 4; damping: 0.4 }
    }

    antialiasing: true

    ShapePath {
        id: path
        readonly property real t: shape.topRadius
        readonly property real b: shape.bottomRadius
        readonly property real w: shape.width
        readonly property real h: shape.height

        fillColor: shape.fillColor
        strokeColor: shape.strokeColor
        strokeWidth: shape.strokeWidth
        startX: 0
        startY: 0
        PathQuad { x: path.t; y: path.t; controlX: path.t; controlY: 0 }
        PathLine { x: path.t; y: path.h - path.b }
        PathQuad { x: path.t + path.b; y: path.h; controlX: path.t; controlY: path.h }
        PathLine { x: path.w - path.t - path.b; y: path.h }
        PathQuad { x: path.w - path.t; y: path.h - path.b; controlX: path.w - path.t; controlY: path.h }
        PathLine { x: path.w - path.t; y: path.t }
        PathQuad { x: path.w; y: 0; controlX: path.w - path.t; controlY: 0 }
        PathLine { x: 0; y: 0 }
    }
}
