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
    // Chinese breaks at its punctuation and spaces when two lines hold it so:
    // word joiners (U+2060) between its characters keep each phrase whole
    // (下班了就别想工作了， / 回家好好吃顿饭, not …别想工作 / 了，回家…). A
    // phrase too long for that breaks anywhere, as before.
    readonly property string phrased: text.replace(/([\u4e00-\u9fff])(?=[\u4e00-\u9fff])/g, "$1\u2060")
    readonly property string shown: phrased !== text && phrases.lineCount <= 2 && phrases.contentWidth <= room
                                    ? phrased : text
    readonly property real oneLine: Math.ceil(metrics.advanceWidth)
    readonly property real lineWidth: oneLine <= room ? oneLine : Fonts.evenWidth(shown, label.font, room)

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
    // The phrased text laid out at the room, breaking between words only.
    Text {
        id: phrases
        textFormat: Text.PlainText
        visible: false
        width: bubble.room
        text: bubble.phrased
        font: label.font
        wrapMode: Text.WordWrap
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
        textFormat: Text.PlainText
        objectName: "bubbleText"
        x: 12
        y: 8
        width: bubble.lineWidth
        text: bubble.shown
        font: Fonts.system(13, Font.Medium)
        color: Colors.primary
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
