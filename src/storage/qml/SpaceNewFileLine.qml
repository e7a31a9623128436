import QtQuick
import Vesk.Design
import Vesk.Storage

// One large file that arrived: icon, name, arrival date, size and a button
// that shows it in the file manager. `file` is { path, name, date, size }.
Item {
    id: line
    required property SpaceGrowthPage page
    property var file: ({})
    implicitHeight: Math.max(18, nameText.implicitHeight)

    FileIconImage {
        id: icon
        anchors.verticalCenter: parent.verticalCenter
        width: 18
        height: 18
        path: line.file.path || ""
    }
    Text {
        id: nameText
        textFormat: Text.PlainText
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, line.width - icon.width - dateText.implicitWidth - sizeText.implicitWidth - reveal.width - 48)
        text: line.file.name || ""
        font: Fonts.scaledSystem10_5
        color: Colors.primary
        elide: Text.ElideMiddle
        maximumLineCount: 1
    }
    Text {
        id: dateText
        textFormat: Text.PlainText
        anchors.left: nameText.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: line.file.date || ""
        font: Fonts.scaledSystem10
        color: Colors.tertiary
    }
    Text {
        id: sizeText
        textFormat: Text.PlainText
        anchors.right: reveal.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: line.file.size || ""
        font: Fonts.digits(10.5)
        color: Colors.secondary
    }
    RevealButton {
        id: reveal
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        plain: true
        path: line.file.path || ""
    }
}
