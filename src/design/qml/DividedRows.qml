pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design

// Rows stacked without spacing, with a hairline after every row but the
// last, starting where the row titles start (54 pt in).
Item {
    id: divided
    default property alias rows: column.data

    implicitHeight: column.implicitHeight

    function visibleAfter(index: int): bool {
        for (let i = index + 1; i < column.children.length; ++i) {
            if (column.children[i].visible && column.children[i].height > 0)
                return true
        }
        return false
    }

    Column {
        id: column
        width: divided.width
    }
    Repeater {
        model: Math.max(column.children.length - 1, 0)
        delegate: Rectangle {
            required property int index
            readonly property Item above: column.children[index]
            // Hidden rows take no line of their own. A line on its way out,
            // when its row goes, may no longer reach the rows.
            visible: divided !== null && above !== null && above.visible && above.height > 0 && divided.visibleAfter(index)
            x: 54
            y: above ? above.y + above.height - height / 2 : 0
            width: divided.width - 54
            height: 0.5
            color: Colors.alpha(Colors.base, 0.07)
        }
    }
}
