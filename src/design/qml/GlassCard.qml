import QtQuick
import Vesk.Design

// A group of controls framed as a card on the page ground. The content is
// padded on every side, as wide as the card; its height follows the content.
// `tint` is kept for callers and not drawn.
Item {
    id: card
    property real padding: 16
    property real radius: 18
    property color tint: "transparent"
    default property alias content: body.data

    implicitWidth: body.childrenRect.width + 2 * padding
    implicitHeight: body.childrenRect.height + 2 * padding

    SoftShadow {
        anchors.fill: ground
        anchors.margins: -blur
        visible: !Theme.dark
        radius: card.radius
        blur: 10
        offsetY: 3
        color: Colors.alpha(Theme.palette.accent, 0.06)
    }
    Rectangle {
        id: ground
        anchors.fill: parent
        radius: card.radius
        color: Theme.palette.surface
        border.width: 0.5
        border.color: Colors.alpha(Colors.base, Theme.dark ? 0.06 : 0.05)
    }

    Item {
        id: body
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        height: childrenRect.height
    }
}
