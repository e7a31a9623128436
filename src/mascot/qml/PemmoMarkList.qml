import QtQuick

// The brain's short-lived marks (footprints, crumbs, hearts) as rows that
// live as long as their mark: a new mark adds a row, a gone one takes its
// row away, and the others stay, so their views keep animating. A row holds
// the mark's id as `key`; `byKey` gives the mark itself.
ListModel {
    id: list

    property var marks: []
    property var byKey: ({})

    onMarksChanged: {
        const next = {}
        for (const mark of list.marks)
            next[mark.id] = mark
        for (let i = list.count - 1; i >= 0; --i) {
            if (!(list.get(i).key in next))
                list.remove(i)
        }
        list.byKey = next
        const shown = {}
        for (let i = 0; i < list.count; ++i)
            shown[list.get(i).key] = true
        for (const mark of list.marks) {
            if (!shown[mark.id])
                list.append({ key: mark.id })
        }
    }
}
