import QtQuick
import Vesk.Design
import Vesk.Tools

// The wheel under the pointer while the trigger key is held: it follows the
// model's selection.
Window {
    id: wheel
    required property WindowSnap snap

    width: 190
    height: 190
    color: "transparent"
    title: Lang.pick("窗口分屏", "Window Snap")

    SnapWheelShape {
        objectName: "snapWheelShape"
        anchors.fill: parent
        selection: wheel.snap.selection
        accent: Theme.palette.accent
        primary: Colors.primary
        ground: Colors.alpha(Theme.palette.surface, 0.92)
        rim: Colors.alpha("white", 0.25)
    }
}
