import QtQuick
import Vesk.Design

// The header of one result section: title and symbol, a count-and-size
// detail and a line of explanation.
Column {
    id: header
    property string title
    property string symbol
    property string detail
    property string subtitle

    spacing: 2
    topPadding: 8
    Accessible.role: Accessible.Heading
    Accessible.name: title + " " + detail

    Row {
        spacing: 8
        Symbol { anchors.verticalCenter: parent.verticalCenter; name: header.symbol; size: 15; color: Colors.primary }
        Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: header.title; font: Fonts.system(15, Font.DemiBold); color: Colors.primary }
        Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: header.detail; font: Fonts.digits(12); color: Colors.secondary }
    }
    Text {
        textFormat: Text.PlainText
        width: header.width
        text: header.subtitle
        font: Fonts.system(10.5)
        color: Colors.secondary
        wrapMode: Text.Wrap
    }
}
