pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design

// Body text of a dialog. Two or more lines that all start with "· " become a
// bullet list; anything else is shown as written.
Item {
    id: message
    property string text
    readonly property var bullets: DialogRules.bulletLines(text)

    implicitWidth: 400
    implicitHeight: bullets.length > 0 ? bulletList.height : plain.height

    Text {
        id: plain
        textFormat: Text.PlainText
        width: parent.width
        visible: message.bullets.length === 0
        text: message.text
        font: Fonts.scaledSystem12
        color: Colors.secondary
        wrapMode: Text.Wrap
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.round(fontInfo.pixelSize * 1.25) + 2
    }
    Column {
        id: bulletList
        width: parent.width
        visible: message.bullets.length > 0
        spacing: 7
        Repeater {
            model: message.bullets
            Item {
                id: bullet
                required property string modelData
                width: bulletList.width
                height: line.height
                Rectangle {
                    width: 5
                    height: 5
                    radius: 2.5
                    color: Colors.alpha(Theme.palette.accent, 0.7)
                    // The dot's bottom sits just below the first baseline.
                    y: line.y + line.baselineOffset + 1 - height
                }
                Text {
                    id: line
                    textFormat: Text.PlainText
                    x: 13
                    width: parent.width - 13
                    text: bullet.modelData
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
