import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Overview

// The weekly report over the journal, in a sheet with "Done" at the
// top-trailing corner (Escape closes it too). The view is made afresh each
// time the sheet opens, so its report ends at that moment.
Popup {
    id: sheet
    signal done()

    modal: true
    closePolicy: Popup.NoAutoClose
    // The sheet holds the keyboard: the keys reach it, not the page behind.
    focus: true
    padding: 0
    anchors.centerIn: Overlay.overlay
    Overlay.modal: Rectangle { color: Colors.alpha("black", 0.3) }
    background: Rectangle {
        radius: 14
        color: Theme.palette.surface
        border.width: 0.5
        border.color: Colors.alpha(Colors.base, 0.1)
    }

    Loader {
        anchors.fill: parent
        active: sheet.visible
        sourceComponent: WeeklyReportView {}
    }
    VeskButton {
        objectName: "sheetDone"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        text: Lang.pick("完成", "Done")
        onClicked: sheet.done()
    }

    Shortcut {
        sequence: "Escape"
        enabled: sheet.opened
        onActivated: sheet.done()
    }
}
