import QtQuick
import Vesk.Design

// A card's bold title with its symbol.
Row {
    id: title
    property string symbol
    property string text
    spacing: 6
    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        name: title.symbol
        color: Colors.primary
        size: Fonts.px(13)
    }
    Text {
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        text: title.text
        font: Fonts.system(13, Font.Bold)
        color: Colors.primary
    }
}
