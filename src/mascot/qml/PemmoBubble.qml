import QtQuick
import Vesk.Design

// What the mascot says: at most two lines in a rounded bubble of the theme's
// surface colour with a soft shadow.
Item {
    id: bubble

    property string text
    property real maxWidth: 240

    // The line's width. A line too long for one line of the bubble takes two
    // about even lines rather than leaving its last word or character alone
    // on the second ("嗝～吃掉了 17.4 MB，好 / 饱").
    readonly property real room: maxWidth - 24
    readonly property real oneLine: Math.ceil(metrics.advanceWidth)
    readonly property real lineWidth: oneLine <= room ? oneLine : Fonts.evenWidth(text, label.font, room)

    implicitWidth: lineWidth + 24
    implicitHeight: label.height + 16
    width: implicitWidth
    height: implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: bubble.text

    TextMetrics {
        id: metrics
        font: label.font
        text: bubble.text
    }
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
        width: bubble.lineWidth
        text: bubble.text
        font: Fonts.system(13, Font.Medium)
        color: Colors.primary
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
