import QtQuick
import Vesk.Design

// The keyboard's mark on a control, as a Mac draws it: a ring in the accent
// colour just outside the control's shape, while `shown` (the control holds
// the keyboard after Tab or Shift+Tab; a click that gives focus shows none).
// Put it in the control's background, or in the item it marks.
Rectangle {
    property bool shown: false
    // The shape's own corner radius; the ring follows it a little outside.
    property real shapeRadius: 0

    anchors.fill: parent
    anchors.margins: -3
    radius: shapeRadius + 3
    color: "transparent"
    border.width: 2.5
    border.color: Colors.alpha(Theme.palette.accent, 0.6)
    visible: shown
}
