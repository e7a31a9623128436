import QtQuick
import Vesk.Design

// A link-style button of the junk page: accent text that acts on a click.
// Inactive, it reads as plain text and does nothing.
Text {
    id: link
    textFormat: Text.PlainText
    property bool active: true
    signal clicked()

    font: Fonts.system(12)
    color: active ? Theme.palette.accentText : Colors.primary
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (link.active) link.clicked()

    MouseArea {
        anchors.fill: parent
        enabled: link.active
        cursorShape: Qt.PointingHandCursor
        onClicked: link.clicked()
    }
}
