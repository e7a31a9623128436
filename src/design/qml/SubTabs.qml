pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design

// The segmented tabs of a page section. `tabs` holds one object per child
// page: { id, title, symbol, unreadCount }; `selection` is the id shown.
// Choosing a tab announces it with `picked`; an owner that binds `selection`
// to its own state updates that state there and the binding follows. When
// nobody did, the tabs take the choice themselves.
Item {
    id: subTabs
    property var tabs: []
    property string selection
    signal picked(string id)

    implicitHeight: strip.height + 12
    implicitWidth: row.implicitWidth + 46

    Flickable {
        id: strip
        x: 23
        width: parent.width - 46
        height: row.height
        contentWidth: row.width
        contentHeight: row.height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // The highlight slides to the selected tab in 0.28 s and settles
        // without overshoot.
        Rectangle {
            readonly property int index: subTabs.tabs.findIndex(t => t.id === subTabs.selection)
            readonly property Item current: index >= 0 && repeater.count > index ? repeater.itemAt(index) : null
            visible: current !== null
            x: current ? row.x + current.x : 0
            y: current ? row.y + current.y : 0
            width: current ? current.width : 0
            height: current ? current.height : 0
            radius: height / 2
            color: Colors.alpha(Theme.palette.accent, 0.14)
            Behavior on x { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }
            Behavior on width { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }
        }

        Row {
            id: row
            padding: 5
            spacing: 4

            Repeater {
                id: repeater
                model: subTabs.tabs
                delegate: SubTab {
                    required property var modelData
                    tab: modelData
                    selected: modelData.id === subTabs.selection
                    onActivated: {
                        subTabs.picked(modelData.id)
                        if (subTabs.selection !== modelData.id)
                            subTabs.selection = modelData.id
                    }
                }
            }
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        anchors.bottom: parent.bottom
        height: 1
        color: Colors.alpha(Colors.base, 0.1)
        opacity: 0.5
    }
}
