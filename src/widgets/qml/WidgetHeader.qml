import QtQuick
import Vesk.Design

// The application mark and its name, at the top of most contents.
Row {
    id: header
    required property WidgetLook look
    spacing: 4
    BrandMark {
        anchors.verticalCenter: parent.verticalCenter
        width: 15
        height: 15
        Accessible.ignored: true
    }
    Text {
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        text: "Pemmo"
        color: header.look.soft
        font.pixelSize: header.look.pt(11)
        font.weight: Font.DemiBold
    }
}
