import QtQuick
import Vesk.Design
import Vesk.Storage

// What the space map page itself keeps: the item under the pointer, the item
// awaiting delete confirmation and whether the smaller items are open, and
// the item menu's actions that tiles and rows share.
QtObject {
    id: ui
    property DiskMapModel map
    property string hovered: ""
    property var pendingDelete: null
    property bool showSmallItems: false

    function preview(path: string) {
        const file = ui.map.fileURL(path)
        QuickLook.show([file], file)
    }
    function askDelete(item) {
        ui.pendingDelete = item
    }
}
