import QtQuick
import Vesk.Design

// A titled card of the security page holding rows.
Item {
    id: card
    property string title
    property string symbol
    default property alias rows: column.data

    implicitHeight: column.height + 28
    CardSurface { anchors.fill: parent; radius: 18 }
    Column {
        id: column
        x: 16; y: 14
        width: card.width - 32
        spacing: 10
        Row {
            spacing: 8
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: card.symbol
                size: Fonts.px(14)
                color: Theme.palette.accent
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: card.title
                font: Fonts.brand(14, Font.Bold)
                color: Colors.primary
            }
        }
    }
}
