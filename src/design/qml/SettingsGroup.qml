import QtQuick
import Vesk.Design

// A settings card: an optional title above it, its rows inside one rounded
// card with hairlines between them, and an optional footnote below.
Column {
    id: group
    property string title
    property string footer
    default property alias rows: divided.rows

    spacing: 7

    Text {
        textFormat: Text.PlainText
        visible: group.title.length > 0
        x: 6
        width: group.width - 6
        text: group.title
        font: Fonts.brand(13, Font.Bold)
        color: Colors.secondary
        elide: Text.ElideRight
    }
    Item {
        width: group.width
        height: divided.implicitHeight
        SoftShadow {
            anchors.fill: card
            anchors.margins: -blur
            visible: !Theme.dark
            radius: 16
            blur: 10
            offsetY: 3
            color: Colors.alpha(Theme.palette.accent, 0.05)
        }
        Rectangle {
            id: card
            anchors.fill: parent
            radius: 16
            color: Theme.palette.surface
            border.width: 0.5
            border.color: Colors.alpha(Colors.base, Theme.dark ? 0.07 : 0.05)
        }
        DividedRows {
            id: divided
            width: parent.width
        }
    }
    Text {
        textFormat: Text.PlainText
        visible: group.footer.length > 0
        x: 6
        width: group.width - 12
        text: group.footer
        font: Fonts.scaledSystem10_5
        color: Colors.secondary
        wrapMode: Text.Wrap
    }
}
