import QtQuick
import QtQuick.Shapes

// A ring trimmed from the top, clockwise, to `fraction`, over a faint track.
Shape {
    id: ring

    property real fraction: 0
    property real lineWidth: 2.5
    property color trackColor: Qt.rgba(1, 1, 1, 0.15)
    property color color: "white"

    readonly property real radius: (Math.min(width, height) - lineWidth) / 2

    antialiasing: true

    ShapePath {
        fillColor: "transparent"
        strokeColor: ring.trackColor
        strokeWidth: ring.lineWidth
        PathAngleArc {
            centerX: ring.width / 2
            centerY: ring.height / 2
            radiusX: ring.radius
            radiusY: ring.radius
            startAngle: 0
            sweepAngle: 360
        }
    }
    ShapePath {
        fillColor: "transparent"
        strokeColor: ring.color
        strokeWidth: ring.lineWidth
        capStyle: ShapePath.RoundCap
        PathAngleArc {
            centerX: ring.width / 2
            centerY: ring.height / 2
            radiusX: ring.radius
            radiusY: ring.radius
            startAngle: -90
            sweepAngle: 360 * Math.min(ring.fraction, 1)
        }
    }
}
