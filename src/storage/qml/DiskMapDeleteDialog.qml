import QtQuick
import Vesk.Design
import Vesk.Storage

// The confirmation before a child of the map is deleted, worded by the
// deletion mode: for good, or to the Trash.
PemmoItemDialog {
    id: dialog
    property DiskMapView page
    readonly property bool permanent: dialog.shownItem !== null && dialog.page.map.deletesPermanently()

    objectName: "diskMapDeleteDialog"
    symbol: "trash.fill"
    tone: permanent ? "danger" : "caution"
    title: shownItem === null ? "" : Lang.pick("删除「%1」？", "Delete “%1”?").arg(shownItem.name)
    message: shownItem === null ? "" : permanent ? Lang.pick("将永久删除，不能撤销。预计占用 %1。", "Permanent deletion cannot be undone. Estimated footprint %1.").arg(shownItem.sizeText)
                                                 : Lang.pick("预计占用 %1，将移到废纸篓，可撤销；清空前不会立即腾出空间。", "Estimated footprint %1. Moves to Trash and can be restored; space is not freed until emptied.").arg(shownItem.sizeText)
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
        if (item === null && page.pendingDelete !== null)
            page.pendingDelete = null
    }
    onAct: chosen => page.map.deleteURL(chosen.url)
}
