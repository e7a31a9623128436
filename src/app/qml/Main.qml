import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App

// The main window ("main"): the root view and the application's menus.
// Closing it keeps the application running; it comes back when the user
// opens the application again.
ApplicationWindow {
    id: window
    objectName: "main"
    width: 1160
    height: 760
    minimumWidth: 940
    minimumHeight: 600
    visible: true
    // The title changes with the identity (both announce identityChanged).
    title: controller.windowTitle
    color: Theme.palette.background
    font: Fonts.scaledSystem13Regular
    locale: Qt.locale(Lang.localeName)

    MainWindowController {
        id: controller
        window: window
    }

    menuBar: MainMenu {
        controller: controller
    }

    RootView {
        anchors.fill: parent
        controller: controller
    }

    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive)
                SystemStatus.refresh()
        }
    }
}
