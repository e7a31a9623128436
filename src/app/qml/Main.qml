import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App
import Vesk.Monitor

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
    // The stock controls (the menu bar, its menus, tooltips) draw with the
    // theme's colours rather than the style's fixed light grey.
    palette.window: Theme.palette.surface
    palette.active.windowText: Colors.primary
    palette.inactive.windowText: Colors.primary
    palette.base: Theme.palette.surface
    palette.active.text: Colors.primary
    palette.inactive.text: Colors.primary
    palette.button: Theme.palette.sidebar
    palette.active.buttonText: Colors.primary
    palette.inactive.buttonText: Colors.primary
    palette.brightText: Theme.palette.onAccent
    palette.highlight: Theme.palette.accent
    palette.highlightedText: Theme.palette.onAccent
    palette.light: Colors.alpha(Theme.palette.accent, 0.16)
    palette.midlight: Colors.alpha(Theme.palette.accent, 0.26)
    palette.mid: Colors.alpha(Colors.base, 0.12)
    palette.dark: Colors.alpha(Colors.base, 0.18)
    palette.shadow: Qt.rgba(0, 0, 0, Theme.dark ? 0.8 : 0.35)
    palette.toolTipBase: Theme.palette.surface
    palette.toolTipText: Colors.primary
    palette.placeholderText: Colors.secondary
    palette.link: Theme.palette.accentText
    // Unavailable menu entries stay visibly greyed out (each group set on
    // its own: a setting for all groups could land after this one).
    palette.disabled.windowText: Colors.tertiary
    palette.disabled.buttonText: Colors.tertiary
    palette.disabled.text: Colors.tertiary
    font: Fonts.scaledSystem13Regular
    // Qt 6.4's qmllint has no type for QLocale properties.
    locale: Qt.locale(Lang.localeName) // qmllint disable type

    SharedToolTipTheme {}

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
