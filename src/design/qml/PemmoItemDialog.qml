import QtQuick
import Vesk.Design

// A confirmation bound to an optional item (a file, a backup, a login item…):
// it is up while `item` is set. Cancel clears the item; confirm clears it and
// then hands the item, as it was when the dialog came up, to `act`.
PemmoDialog {
    id: itemDialog
    property var item: null
    // Title and message for an item.
    property var titleFor: function (item) { return "" }
    property var messageFor: function (item) { return "" }
    property var shownItem: null
    signal act(var item)

    title: shownItem !== null ? titleFor(shownItem) : ""
    message: shownItem !== null ? messageFor(shownItem) : ""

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
