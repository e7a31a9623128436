import QtQuick
import Vesk.Design

// The folder chooser pages share: one folder, starting at `start`, with the
// prompt "Choose", in the kit's own FolderPicker. `chosen` carries the folder's path; a cancelled panel
// announces nothing.
Item {
    id: panel
    signal chosen(string path)

    // `start`: the folder's file URL.
    function choose(start: url) {
        dialog.currentFolder = start
        dialog.open()
    }

    FolderPicker {
        id: dialog
        acceptLabel: Lang.pick("选择", "Choose")
        onAccepted: panel.chosen(Files.pathOf(dialog.selectedFolder))
    }
}
