import QtQuick
import Vesk.Design

// One tip of the window snap page: a symbol, a title and a detail.
GlassCard {
    id: tip
    property string symbol
    property string title
    property string detail
    padding: 14
    radius: 16

    Row {
        width: tip.width - 2 * tip.padding
        spacing: 10
        Item {
            width: 26
            height: 26
            anchors.verticalCenter: parent.verticalCenter
            Symbol {
                anchors.centerIn: parent
                name: tip.symbol
                color: Theme.palette.accentText
                size: Fonts.px(17)
            }
        }
        Column {
            width: parent.width - 36
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: tip.title
                font: Fonts.system(12, Font.DemiBold)
                color: Colors.primary
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: tip.detail
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
                wrapMode: Text.Wrap
            }
        }
    }
}
