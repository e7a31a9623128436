import QtQuick
import QtQuick.Dialogs
import Vesk.Design

// The folder chooser pages share: one folder, starting at `start`, with the
// prompt "Choose". `chosen` carries the folder's path; a cancelled panel
// announces nothing.
Item {
    id: panel
    signal chosen(string path)

    // `start`: the folder's file URL.
    function choose(start: url) {
        dialog.currentFolder = start
        dialog.open()
    }

    FolderDialog {
        id: dialog
        acceptLabel: Lang.pick("选择", "Choose")
        onAccepted: panel.chosen(Files.pathOf(dialog.selectedFolder))
    }
}
