import QtQuick
import QtQuick.Controls
import Vesk.Design

// A sheet over the journal for a view that is not part of this build yet: its
// symbol and title, and "Done" at the top-trailing corner (Escape closes it too).
Popup {
    id: sheet
    property string symbol
    property string title
    signal done()

    modal: true
    closePolicy: Popup.NoAutoClose
    padding: 0
    anchors.centerIn: Overlay.overlay
    Overlay.modal: Rectangle { color: Colors.alpha("black", 0.3) }
    background: Rectangle {
        radius: 14
        color: Theme.palette.surface
        border.width: 0.5
        border.color: Colors.alpha(Colors.base, 0.1)
    }

    Item {
        anchors.fill: parent
        Column {
            anchors.centerIn: parent
            spacing: 12
            IconBadge {
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: sheet.symbol
                size: 56
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: sheet.title
                font: Fonts.system(19, Font.Bold)
                color: Colors.primary
            }
        }
        VeskButton {
            objectName: "sheetDone"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 16
            text: Lang.pick("完成", "Done")
            onClicked: sheet.done()
        }
    }

    Shortcut {
        sequence: "Escape"
        enabled: sheet.opened
        onActivated: sheet.done()
    }
}
