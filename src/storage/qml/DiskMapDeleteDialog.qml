import QtQuick
import Vesk.Design
import Vesk.Storage

// The confirmation before a child of the map is deleted, worded by the
// deletion mode: for good, or to the Trash.
PemmoItemDialog {
    id: dialog
    property DiskMapPageState page
    readonly property bool permanent: dialog.shownItem !== null && dialog.page.map !== null && dialog.page.map.deletesPermanently()

    objectName: "diskMapDeleteDialog"
    symbol: "trash.fill"
    tone: dialog.permanent ? "danger" : "caution"
    title: dialog.shownItem === null ? "" : Lang.pick("删除「%1」？", "Delete “%1”?").arg(dialog.shownItem.name)
    message: dialog.shownItem === null ? "" : dialog.permanent ? Lang.pick("将永久删除，不能撤销。预计占用 %1。", "Permanent deletion cannot be undone. Estimated footprint %1.").arg(dialog.shownItem.sizeText)
                                                 : Lang.pick("预计占用 %1，将移到废纸篓，可撤销；清空前不会立即腾出空间。", "Estimated footprint %1. Moves to Trash and can be restored; space is not freed until emptied.").arg(dialog.shownItem.sizeText)
    confirmTitle: Lang.pick("删除", "Delete")
    // The page's request opens the dialog; cancelling or confirming clears it.
    Connections {
        target: dialog.page
        function onPendingDeleteChanged() {
            if (dialog.item !== dialog.page.pendingDelete)
                dialog.item = dialog.page.pendingDelete
        }
    }
    onItemChanged: {
        if (dialog.item === null && dialog.page.pendingDelete !== null)
            dialog.page.pendingDelete = null
    }
    onAct: chosen => dialog.page.map.deleteURL(chosen.url)
}
