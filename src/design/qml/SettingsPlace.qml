pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design

// The sections the modules place here on the settings page (a tab, or a
// slot in a group for rows of other modules), one under the other in their
// order, each view given its own model. A section with nothing to show
// takes no room, and no gap.
Column {
    id: place
    property string name
    // Between two sections that show something.
    property real gap: 0

    function shownBefore(index: int): bool {
        for (let i = 0; i < index; ++i) {
            const entry = sections.itemAt(i)
            if (entry && entry.height > 0)
                return true
        }
        return false
    }

    Repeater {
        id: sections
        model: SettingsSections.all[place.name] ?? []
        delegate: Item {
            id: entry
            required property var modelData
            required property int index
            readonly property Item view: loader.item as Item
            readonly property bool shown: view !== null && view.height > 0
            readonly property real topGap: shown && place.shownBefore(index) ? place.gap : 0
            width: place.width
            height: shown ? topGap + view.height : 0
            Loader {
                id: loader
                y: entry.topGap
                width: entry.width
                Component.onCompleted: {
                    if (entry.modelData.model)
                        loader.setSource(entry.modelData.view, { section: entry.modelData.model })
                    else
                        loader.setSource(entry.modelData.view)
                }
            }
        }
    }
}
