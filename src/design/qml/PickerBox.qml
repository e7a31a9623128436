pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design

// The pop-up picker of settings rows and cards: the stock picker with list
// rows of the kit. A highlighted row is a pale tint of the accent under text
// in the primary colour, in every theme. (The stock row draws its highlighted
// text in the colour made for text on the accent itself, which on the pale
// tint was dark on dark in the dark themes.) The model is a list: of values,
// or of objects whose `textRole` names the shown text.
ComboBox {
    id: control
    delegate: ItemDelegate {
        id: row
        required property int index
        required property var modelData
        width: ListView.view ? ListView.view.width : implicitWidth
        text: control.textRole ? row.modelData[control.textRole] : row.modelData
        font: control.font
        highlighted: control.highlightedIndex === row.index
        hoverEnabled: control.hoverEnabled
        contentItem: Text {
            textFormat: Text.PlainText
            text: row.text
            font.family: row.font.family
            font.pointSize: row.font.pointSize
            font.weight: control.currentIndex === row.index ? Font.DemiBold : Font.Normal
            color: Colors.primary
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            visible: row.down || row.highlighted || row.visualFocus
            color: Colors.alpha(Theme.palette.accent, row.down ? 0.26 : 0.16)
        }
    }
}
