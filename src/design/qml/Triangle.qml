import QtQuick
import QtQuick.Shapes

// The lower-right half of its rectangle.
Shape {
    id: triangle
    property color color: "black"
    ShapePath {
        strokeWidth: -1
        fillColor: triangle.color
        startX: triangle.width
        startY: 0
        PathLine { x: triangle.width; y: triangle.height }
        PathLine { x: 0; y: triangle.height }
        PathLine { x: triangle.width; y: 0 }
    }
}
