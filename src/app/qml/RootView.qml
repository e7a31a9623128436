pragma ComponentBehavior: Bound
import QtQuick
import Vesk.App
import Vesk.Monitor
import Vesk.Product

// The whole content of the main window. A change of the language, theme,
// text scale or simple mode builds the content anew rather than updating it
// in place. Settings written together in one step (choosing the usage mode
// writes simple mode and the text scale) give one rebuild, on the next turn
// of the event loop, not one per setting.
Item {
    id: root
    required property MainWindowController controller

    // Lives with the window, not with the content: a rebuild does not cut a
    // toast's time short, and content on its way out never touches a new one.
    ToastDismissal {}

    // The identity the content shown was built for.
    property string builtFor: controller.identity
    function rebuild() {
        builtFor = controller.identity
    }
    Connections {
        target: root.controller
        function onIdentityChanged() {
            // Qt.callLater is a method of the Qt object; Qt 6.4's qmllint reads it as a QJSValue property.
            Qt.callLater(root.rebuild) // qmllint disable type
        }
    }

    Repeater {
        objectName: "rootContent"
        model: [root.builtFor]
        delegate: RootContent {
            required property string modelData
            width: root.width
            height: root.height
            controller: root.controller
        }
    }

    Component.onCompleted: {
        // From here on the content follows `rebuild`, not every change.
        builtFor = controller.identity
        controller.appeared()
        SystemStatus.refresh()
        // The feedback replies, once, unless the network features are off.
        FeedbackCenter.refresh(false)
    }
}
