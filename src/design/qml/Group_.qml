import QtQuick
import Vesk.Design

// A titled group: the title in a semibold secondary style above its content
// (the children), stacked at the leading edge.
Column {
    id: group
    property string title
    default property alias content: body.data
    spacing: 8

    Text {
        textFormat: Text.PlainText
        text: group.title
        font: Fonts.system(13, Font.DemiBold)
        color: Colors.secondary
    }
    Column {
        id: body
        width: group.width
    }
}
