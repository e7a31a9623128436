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
    // Qt 6.4's qmllint has no type for QLocale properties.
    locale: Qt.locale(Lang.localeName) // qmllint disable type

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
            // Qt.application is a QQuickApplication here, which has `state`; Qt 6.4's
            // linter only knows its base QQmlApplication.
            if (Qt.application.state === Qt.ApplicationActive) // qmllint disable type
                SystemStatus.refresh()
        }
    }
}
