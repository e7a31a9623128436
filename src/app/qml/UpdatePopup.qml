import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App
import Vesk.Product

// The update sheet over the main window, open while the updater asks for it
// (see RootContent.qml).
Popup {
    id: updateSheet
    objectName: "updatePopup"
    parent: Overlay.overlay
    x: Math.round((parent.width - width) / 2)
    y: Math.max(20, Math.round((parent.height - height) / 2))
    width: updateView.width
    height: updateView.implicitHeight
    modal: true
    closePolicy: Popup.NoAutoClose
    padding: 0
    visible: UpdateSheetModel.prompt
    onOpened: updateView.forceActiveFocus()
    onClosed: UpdateSheetModel.prompt = false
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
    UpdateSheet {
        id: updateView
        focus: true
        updater: UpdateSheetModel
        onDismiss: UpdateSheetModel.prompt = false
    }
}
