import QtQuick
import Vesk.Design

// A card of tuning rows under its symbol and title; greyed and inert while
// `on` is false.
GlassCard {
    id: section
    property string symbol
    property string title
    property bool on: true
    default property alias rows: body.data

    padding: 20
    radius: 16
    enabled: section.on
    opacity: section.on ? 1.0 : 0.55

    Column {
        id: body
        width: section.width - 2 * section.padding
        spacing: 12
        Row {
            spacing: 6
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: section.symbol
                color: Colors.primary
                size: 14
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: section.title
                font: Fonts.brand(14, Font.Bold)
                color: Colors.primary
            }
        }
    }
}
