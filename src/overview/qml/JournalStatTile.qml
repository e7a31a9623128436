import QtQuick
import Vesk.Design

// One of the journal's three week figures: a symbol, a title and the value.
// A title too long for a narrow tile goes on over a second line.
GlassCard {
    id: tile
    property string symbol
    property string title
    property string value
    padding: 14
    radius: 16

    Row {
        width: tile.width - 2 * tile.padding
        spacing: 10
        Item {
            width: 26
            height: texts.height
            Symbol {
                anchors.centerIn: parent
                name: tile.symbol
                size: 15 * TextScale.current
                color: Theme.palette.accent
            }
        }
        Column {
            id: texts
            width: parent.width - 36
            spacing: 2
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: tile.title
                font: Fonts.scaledSystem11
                color: Colors.secondary
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: tile.value
                font: Fonts.digits(15, Font.DemiBold)
                color: Colors.primary
                elide: Text.ElideRight
            }
        }
    }
}
