import QtQuick
import Vesk.Design
import Vesk.App

// The whole content of the main window. A change of the language, theme,
// text scale or simple mode builds the content anew rather than updating it
// in place.
Item {
    id: root
    required property MainWindowController controller

    // Lives with the window, not with the content: a rebuild does not cut a
    // toast's time short, and content on its way out never touches a new one.
    ToastDismissal {}

    Repeater {
        model: [root.controller.identity]
        delegate: RootContent {
            required property string modelData
            width: root.width
            height: root.height
            controller: root.controller
        }
    }

    Component.onCompleted: {
        controller.appeared()
        AppState.refreshStatus()
    }
}
