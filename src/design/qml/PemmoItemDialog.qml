import QtQuick
import Vesk.Design

// A confirmation bound to an optional item (a file, a backup, a login item…):
// it is up while `item` is set. Cancel clears the item; confirm clears it and
// then hands the item, as it was when the dialog came up, to `act`. The caller
// binds `title` and `message` to `shownItem`, the item the dialog shows.
PemmoDialog {
    id: itemDialog
    property var item: null
    property var shownItem: null
    signal act(var item)

    onItemChanged: {
        if (item !== null && item !== undefined) {
            shownItem = item
            open()
        } else {
            close()
        }
    }
    onCancel: item = null
    onConfirm: {
        const chosen = shownItem
        item = null
        act(chosen)
    }
}
