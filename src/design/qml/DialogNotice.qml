import QtQuick
import Vesk.Design

// A tinted warning line inside a dialog.
Rectangle {
    id: notice
    property string symbol: "exclamationmark.triangle.fill"
    property string tone: "normal"
    property string text
    readonly property color toneColor: tone === "danger" ? Theme.dangerColor : tone === "caution" ? Theme.cautionColor : Theme.palette.accent

    implicitWidth: 320
    implicitHeight: line.height + 20
    radius: 12
    color: Colors.alpha(toneColor, 0.1)

    Row {
        id: line
        x: 12
        y: 10
        width: parent.width - 24
        spacing: 8
        Symbol {
            name: notice.symbol
            color: notice.toneColor
            size: label.font.pixelSize
            y: Math.max(0, (label.lineHeightPx - height) / 2)
        }
        Text {
            id: label
            textFormat: Text.PlainText
            readonly property real lineHeightPx: fontInfo.pixelSize * 1.3
            width: parent.width - 8 - label.font.pixelSize * 1.15
            text: notice.text
            font: Fonts.scaledSystem12
            color: notice.tone === "normal" ? Colors.secondary : Colors.alpha(Colors.base, 0.85 * 0.85)
            wrapMode: Text.Wrap
        }
    }
}
