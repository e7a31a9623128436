import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Widgets

// The last clean-up that was not undone, and what all clean-ups gave back.
RowLayout {
    id: row
    required property WidgetLook look
    required property WidgetLiveState live
    spacing: 4

    Symbol {
        name: "checkmark.seal"
        size: row.look.pt(10)
        color: row.look.soft
    }
    Text {
        textFormat: Text.PlainText
        objectName: "lastCleanText"
        Layout.fillWidth: true
        text: row.live.lastCleanText
        color: row.look.soft
        font.pixelSize: row.look.pt(11)
        font.weight: Font.Medium
        maximumLineCount: 1
        elide: Text.ElideRight
    }
    Text {
        textFormat: Text.PlainText
        objectName: "totalFreedText"
        text: row.live.totalFreedText
        color: row.look.soft
        font.pixelSize: row.look.pt(11)
        font.weight: Font.Medium
        maximumLineCount: 1
    }
}
