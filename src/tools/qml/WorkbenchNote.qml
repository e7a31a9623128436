import QtQuick
import Vesk.Design

// One line of explanation with its symbol, under the operation picker.
Row {
    id: note
    property string symbol
    property string text
    spacing: 6
    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        name: note.symbol
        size: 12
        color: Colors.secondary
    }
    Text {
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        text: note.text
        font: Fonts.scaledSystem12
        color: Colors.secondary
    }
}
