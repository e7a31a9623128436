import QtQuick
import QtQuick.Window
import Vesk.Design

// Stock views: start, result, scanning, toasts, dialogs, file rows.
Window {
    width: 1100
    height: 900
    visible: true
    color: Theme.palette.background
    SpaceBackground { anchors.fill: parent; stars: true }
}
