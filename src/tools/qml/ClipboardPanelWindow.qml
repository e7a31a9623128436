pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design
import Vesk.Tools

// The clipboard panel's window: frameless, over the other programs, with the
// keyboard while it is open. Losing the keyboard closes it.
ThemedWindow {
    id: window
    required property FloatingPanelController controller
    required property ClipboardPanelModel model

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
    onVisibleChanged: {
        if (visible)
            content.focusSearch()
    }

    ClipboardPanel {
        id: content
        anchors.fill: parent
        model: window.model
    }
}
