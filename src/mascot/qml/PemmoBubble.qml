import QtQuick
import Vesk.Design

// What the mascot says: at most two lines in a rounded bubble of the theme's
// surface colour with a soft shadow.
Item {
    id: bubble

    property string text
    property real maxWidth: 240

    implicitWidth: Math.min(label.implicitWidth, bubble.maxWidth - 24) + 24
    implicitHeight: label.height + 16
    width: implicitWidth
    height: implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: bubble.text

    SoftShadow {
        anchors.fill: body
        anchors.margins: -blur
        color: Qt.rgba(0, 0, 0, 0.18)
        radius: 14
        blur: 8
        offsetY: 3
    }

    Rectangle {
        id: body
        anchors.fill: parent
        radius: 14
        color: Theme.palette.surface
    }

    Text {
        id: label
        objectName: "bubbleText"
        x: 12
        y: 8
        width: Math.min(implicitWidth, bubble.maxWidth - 24)
        text: bubble.text
        font: Fonts.system(13, Font.Medium)
        color: Colors.primary
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
