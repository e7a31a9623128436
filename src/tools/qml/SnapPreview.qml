import QtQuick
import Vesk.Design
import Vesk.Tools

// Where the window will go: a translucent rounded rectangle in the accent
// colour that fills its window.
Window {
    id: preview
    required property WindowSnap snap

    color: "transparent"
    title: Lang.pick("窗口分屏预览", "Window Snap Preview")

    Rectangle {
        objectName: "snapPreviewShape"
        anchors.fill: parent
        radius: 14
        color: Colors.alpha(Theme.palette.accent, 0.16)
        border.color: Colors.alpha(Theme.palette.accent, 0.85)
        border.width: 2
    }
}
