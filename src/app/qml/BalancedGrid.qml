import QtQuick
import Vesk.App

// Cards in balanced rows: as many columns as fit at `minWidth`, row lengths
// differing by at most one with the longer rows first (BalancedGridRows).
// Cards of one row share its width equally and take the height of the
// tallest. Without a width of its own the grid is four columns wide.
Item {
    id: grid
    property real minWidth: 200
    property real spacing: 12
    property alias model: cards.model
    property alias delegate: cards.delegate

    implicitWidth: BalancedGridRows.naturalWidth(minWidth, spacing)
    implicitHeight: laidOutHeight
    property real laidOutHeight: 0

    function relayout() {
        // Qt.callLater is a method of the Qt object; Qt 6.4's qmllint reads it as a QJSValue property.
        Qt.callLater(grid.layout) // qmllint disable type
    }

    function layout() {
        const w = grid.width > 0 ? grid.width : grid.implicitWidth
        const rows = BalancedGridRows.rowLengths(cards.count, w, grid.minWidth, grid.spacing)
        let y = 0
        let first = 0
        for (let r = 0; r < rows.length; ++r) {
            const k = rows[r]
            const column = BalancedGridRows.columnWidth(w, k, grid.spacing)
            let height = 0
            for (let i = first; i < first + k; ++i) {
                const card = cards.itemAt(i)
                if (!card)
                    continue
                card.width = column
                height = Math.max(height, card.implicitHeight)
            }
            for (let j = first; j < first + k; ++j) {
                const placed = cards.itemAt(j)
                if (!placed)
                    continue
                placed.x = (j - first) * (column + grid.spacing)
                placed.y = y
                placed.height = height
            }
            y += height + grid.spacing
            first += k
        }
        grid.laidOutHeight = rows.length > 0 ? y - grid.spacing : 0
    }

    onWidthChanged: relayout()
    onMinWidthChanged: relayout()
    onSpacingChanged: relayout()

    Repeater {
        id: cards
        onItemAdded: (index, item) => {
            item.implicitHeightChanged.connect(grid.relayout)
            grid.relayout()
        }
        onItemRemoved: grid.relayout()
    }
}
