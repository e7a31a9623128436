import QtQuick
import Vesk.Notch

// A row of quick-action buttons sharing the width, in list order.
Row {
    id: row

    property var actions: []
    property var focusTimer: null
    property int shelfCount: 0
    property bool cleaning: false

    signal triggered(string action)

    spacing: 8
    visible: actions.length > 0
    height: 28

    // The delegates reach this view by id (Qt 6.4 has no bound components).
    // qmllint disable unqualified
    Repeater {
        model: row.actions
        delegate: NotchActionButton {
            required property string modelData
            action: modelData
            width: (row.width - row.spacing * (row.actions.length - 1)) / Math.max(row.actions.length, 1)
            focusTimer: row.focusTimer
            shelfCount: row.shelfCount
            cleaning: row.cleaning
            onTriggered: name => row.triggered(name)
        }
    }
    // qmllint enable unqualified
}
