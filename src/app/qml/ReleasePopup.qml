import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App
import Vesk.Monitor

// The "Check Busy Apps" sheet over the main window, open while the window
// state asks for it (see RootContent.qml).
Popup {
    id: releaseSheet
    objectName: "releasePopup"
    parent: Overlay.overlay
    x: Math.round((parent.width - width) / 2)
    y: Math.max(20, Math.round((parent.height - height) / 2))
    width: releaseView.width
    height: Math.min(releaseView.implicitHeight, parent.height - 40)
    modal: true
    // Closed by its own buttons and Escape, so the flag stays the one truth.
    closePolicy: Popup.NoAutoClose
    // The sheet holds the keyboard: the keys reach it, not the page behind.
    focus: true
    padding: 0
    visible: WindowState.showRelease
    onOpened: MonitorPages.release.open()
    onClosed: WindowState.showRelease = false
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, Theme.dark ? 0.55 : 0.32) }
    background: Item {
        SoftShadow {
            anchors.fill: parent
            anchors.margins: -blur
            radius: 18
            blur: 30
            offsetY: 10
            color: Qt.rgba(0, 0, 0, Theme.dark ? 0.9 : 0.35)
        }
        CardSurface { anchors.fill: parent; radius: 18 }
    }
    Flickable {
        anchors.fill: parent
        clip: true
        contentWidth: releaseView.width
        contentHeight: releaseView.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ReleaseSheetView {
            id: releaseView
            release: MonitorPages.release
            models: MonitorPages.localModels
            onDone: WindowState.showRelease = false
        }
    }
}
