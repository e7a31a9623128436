pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design

// The segmented tabs of a page section. `tabs` holds one object per child
// page: { id, title, symbol, unreadCount }; `selection` is the id shown.
// Choosing a tab announces it with `picked`; an owner that binds `selection`
// to its own state updates that state there and the binding follows. When
// nobody did, the tabs take the choice themselves.
//
// Titles are never cut short: when the tabs do not fit the content column
// they first draw closer together, and if that is not enough the strip
// scrolls, with a fade and an arrow on each side that has more tabs.
Item {
    id: subTabs
    property var tabs: []
    property string selection
    signal picked(string id)

    implicitHeight: strip.height + 12
    implicitWidth: row.implicitWidth + 2 * ContentColumn.margin

    // The strip is one stop of Tab, as a Mac's segmented control: the ring
    // goes round the selected tab, Left and Right pick the tab beside it.
    activeFocusOnTab: true
    Keys.onLeftPressed: step(-1)
    Keys.onRightPressed: step(1)
    Accessible.role: Accessible.PageTabList

    // The width of the tabs at their roomy spacing.
    readonly property real roomyWidth: {
        let w = row.leftPadding + row.rightPadding + Math.max(0, repeater.count - 1) * 4
        for (let i = 0; i < repeater.count; ++i) {
            const tab = repeater.itemAt(i) as SubTab
            if (tab)
                w += tab.labelWidth + 28
        }
        return w
    }
    readonly property bool tight: roomyWidth > strip.width
    readonly property bool overflows: strip.contentWidth > strip.width + 0.5
    readonly property bool moreBefore: overflows && strip.contentX > 1
    readonly property bool moreAfter: overflows && strip.contentX < strip.contentWidth - strip.width - 1

    // Scrolls the strip so the tab at `index` shows whole, clear of the arrows.
    function reveal(index) {
        if (!overflows || index < 0 || index >= repeater.count)
            return
        const tab = repeater.itemAt(index)
        if (!tab)
            return
        const room = 30
        const left = row.x + tab.x
        const right = left + tab.width
        let x = strip.contentX
        if (left - room < x)
            x = left - room
        else if (right + room > x + strip.width)
            x = right + room - strip.width
        strip.contentX = Math.max(0, Math.min(strip.contentWidth - strip.width, x))
    }
    function revealSelection() {
        reveal(tabs.findIndex(t => t.id === selection))
    }
    // Picks the tab `direction` places away from the selected one, as a click
    // on it would; nothing past either end.
    function step(direction) {
        const at = tabs.findIndex(t => t.id === selection) + direction
        if (at < 0 || at >= tabs.length)
            return
        const id = tabs[at].id
        picked(id)
        if (selection !== id)
            selection = id
    }
    function page(direction) {
        const x = strip.contentX + direction * strip.width * 0.6
        strip.contentX = Math.max(0, Math.min(strip.contentWidth - strip.width, x))
    }
    onSelectionChanged: Qt.callLater(revealSelection) // qmllint disable type
    onOverflowsChanged: Qt.callLater(revealSelection) // qmllint disable type

    Flickable {
        id: strip
        // The first pill's edge lines up with the column's left edge.
        x: ContentColumn.left(subTabs.width) - row.leftPadding
        width: ContentColumn.width(subTabs.width) + row.leftPadding + row.rightPadding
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
            // Only Tab gives the strip the keyboard: a click on a tab leaves it.
            FocusRing {
                shown: subTabs.activeFocus
                shapeRadius: parent.radius
            }
            Behavior on x { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }
            Behavior on width { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }
        }

        Behavior on contentX { enabled: !MotionPolicy.reduced && !strip.dragging && !strip.flicking; NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

        Row {
            id: row
            padding: 5
            spacing: subTabs.tight ? 0 : 4

            Repeater {
                id: repeater
                model: subTabs.tabs
                delegate: SubTab {
                    required property var modelData
                    tab: modelData
                    sidePadding: subTabs.tight ? 16 : 28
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
    // The cues of a scrolling strip: the tabs fade out under an arrow that
    // scrolls on towards the hidden ones.
    Repeater {
        model: [-1, 1]
        Item {
            id: cue
            required property int modelData
            readonly property bool before: modelData < 0
            visible: before ? subTabs.moreBefore : subTabs.moreAfter
            x: before ? strip.x : strip.x + strip.width - width
            y: strip.y
            width: 56
            height: strip.height
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: cue.before ? Theme.palette.background : Colors.alpha(Theme.palette.background, 0) }
                    GradientStop { position: 0.55; color: Theme.palette.background }
                    GradientStop { position: 1; color: cue.before ? Colors.alpha(Theme.palette.background, 0) : Theme.palette.background }
                }
            }
            Symbol {
                x: cue.before ? 4 : cue.width - width - 4
                anchors.verticalCenter: parent.verticalCenter
                name: cue.before ? "chevron.left" : "chevron.right"
                color: Colors.secondary
                size: Fonts.px(12)
            }
            MouseArea {
                anchors.fill: parent
                onClicked: subTabs.page(cue.modelData)
            }
            Accessible.role: Accessible.Button
            Accessible.name: cue.before ? Lang.pick("更多标签（左）", "More Tabs Left") : Lang.pick("更多标签（右）", "More Tabs Right")
        }
    }

    Rectangle {
        x: ContentColumn.left(subTabs.width)
        width: ContentColumn.width(subTabs.width)
        anchors.bottom: parent.bottom
        height: 1
        color: Colors.alpha(Colors.base, 0.1)
        opacity: 0.5
    }
}
