import QtQuick
import Vesk.Design

// A thin bar filled to `value` (0 … 1) in `tint`.
Rectangle {
    id: meter
    property real value
    property color tint: Theme.palette.accent

    implicitHeight: 6
    radius: 3
    color: Colors.alpha(Colors.primary, 0.08)
    Accessible.role: Accessible.ProgressBar

    Rectangle {
        width: meter.width * Math.max(0, Math.min(1, meter.value))
        height: parent.height
        radius: parent.radius
        color: meter.tint
    }
}
