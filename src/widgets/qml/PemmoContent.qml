import QtQuick
import QtQuick.Layouts
import Vesk.Mascot
import Vesk.Widgets

// The mascot's verdict: its face in the verdict's mood, the title (orange
// for a warning) and the detail.
ColumnLayout {
    id: content
    required property WidgetLook look
    required property WidgetLiveState live
    spacing: 0

    Item {
        Layout.preferredWidth: 50
        Layout.preferredHeight: 50
        // Drawn larger than its frame, as the face's own margin asks.
        PemmoFace {
            objectName: "pemmoFace"
            anchors.centerIn: parent
            width: 50 * 1.34
            height: 50 * 1.34
            mood: content.live.adviceMood
            Accessible.ignored: true
        }
    }
    Item {
        Layout.fillHeight: true
    }
    Text {
        textFormat: Text.PlainText
        objectName: "adviceTitle"
        Layout.fillWidth: true
        text: content.live.adviceTitle
        color: content.live.adviceWarn ? content.look.orange : content.look.primary
        font.pixelSize: content.look.pt(17)
        font.weight: Font.DemiBold
        maximumLineCount: 1
        elide: Text.ElideRight
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.floor(content.look.pt(17) * 0.7)
    }
    Text {
        textFormat: Text.PlainText
        objectName: "adviceDetail"
        Layout.fillWidth: true
        Layout.topMargin: 2
        text: content.live.adviceDetail
        color: content.look.soft
        font.pixelSize: content.look.pt(11)
        font.weight: Font.Medium
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.floor(content.look.pt(11) * 0.8)
    }
}
