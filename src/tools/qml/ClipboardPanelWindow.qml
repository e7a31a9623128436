import QtQuick
import Vesk.Design
import Vesk.Tools

// The clipboard panel's window: frameless, over the other programs, with the
// keyboard while it is open. Losing the keyboard closes it.
Window {
    id: window
    required property FloatingPanelController controller
    property ClipboardPanelModel model: null

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: "transparent"
    title: Lang.pick("剪贴板历史", "Clipboard History")

    function fadeIn() {
        fade.restart()
    }

    NumberAnimation {
        id: fade
        target: window
        property: "opacity"
        from: MotionPolicy.reduced ? 1 : 0
        to: 1
        duration: MotionPolicy.reduced ? 0 : 120
    }

    onActiveChanged: {
        if (!active && visible)
            window.controller.close()
    }

    Loader {
        anchors.fill: parent
        active: window.model !== null
        sourceComponent: ClipboardPanel {
            model: window.model
            onCloseRequested: window.controller.close()
        }
    }
}
