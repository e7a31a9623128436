pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQml.Models
import Vesk.Design
import Vesk.Menubar

// One icon on the icons page: its picture and name; a movable one can be
// dragged (carrying its number as text), takes drops of other icons and has
// a menu of the sections it can move to. A fixed one is dimmed with a lock.
Rectangle {
    id: cell
    required property var icon
    required property MenuBarIconsPage page
    required property Item dragLayer
    readonly property string payload: String(icon.id)
    objectName: "iconCell_" + icon.id
    implicitWidth: content.implicitWidth + 18
    implicitHeight: 32
    width: implicitWidth
    height: implicitHeight
    radius: 8
    color: Theme.palette.surface
    border.width: 0.5
    border.color: Colors.alpha(Colors.primary, 0.08)
    opacity: icon.movable ? 1 : 0.55
    ToolTip.visible: hover.hovered && !drag.active
    ToolTip.text: icon.movable ? icon.help : Lang.pick("系统固定，不能移动", "Fixed by macOS")
    ToolTip.delay: 600

    // A drop's texts: its payload's, else the dragged cell's own (drags
    // within the page carry no data of their own).
    function dropTexts(drop) {
        if (drop.hasText)
            return [drop.text];
        if (drop.source && drop.source.payload !== undefined)
            return [drop.source.payload];
        return [];
    }

    Drag.active: drag.active
    Drag.keys: ["text/plain"]
    Drag.mimeData: { "text/plain": cell.payload }
    Drag.hotSpot.x: width / 2
    Drag.hotSpot.y: height / 2

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        MenuBarIconImage {
            anchors.verticalCenter: parent.verticalCenter
            width: implicitWidth
            height: implicitHeight
            size: 16
            source: cell.icon.image
            monochrome: cell.icon.monochrome
            color: Colors.primary
            fallbackColor: Colors.secondary
        }
        Text {
            objectName: "iconName"
            anchors.verticalCenter: parent.verticalCenter
            // Another program's words, shown as written.
            textFormat: Text.PlainText
            text: cell.icon.name
            font: Fonts.scaledSystem10_5
            color: Colors.primary
        }
        Symbol {
            visible: !cell.icon.movable
            anchors.verticalCenter: parent.verticalCenter
            name: "lock.fill"
            size: 8
            color: Colors.tertiary
        }
    }

    HoverHandler {
        id: hover
    }
    DragHandler {
        id: drag
        enabled: cell.icon.movable
        onActiveChanged: {
            if (!active)
                cell.Drag.drop();
        }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        enabled: cell.icon.movable
        onTapped: menu.popup()
    }
    DropArea {
        anchors.fill: parent
        // Not under itself while it is the one dragged.
        enabled: !drag.active
        keys: ["text/plain"]
        onDropped: drop => {
            drop.accepted = cell.page.dropOnIcon(cell.dropTexts(drop), cell.icon.id);
        }
    }
    ThemedMenu {
        id: menu
        Instantiator {
            model: cell.icon.moves
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
            delegate: MenuItem {
                id: item
                required property var modelData
                text: Lang.pick("移到「" + modelData.title + "」", "Move to “" + modelData.title + "”")
                onTriggered: cell.page.moveTo(cell.icon.id, item.modelData.id)
            }
        }
    }

    states: State {
        when: drag.active
        ParentChange {
            target: cell
            parent: cell.dragLayer
        }
        AnchorChanges {
            target: cell
            anchors.verticalCenter: undefined
        }
    }
}
