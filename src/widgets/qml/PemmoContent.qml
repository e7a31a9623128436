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
        id: detail
        textFormat: Text.PlainText
        objectName: "adviceDetail"
        Layout.fillWidth: true
        Layout.topMargin: 2
        // Chinese breaks at its punctuation and spaces when two lines hold
        // it so: word joiners (U+2060) between its characters keep each
        // phrase whole (还剩 44.72 GB， / 不用管, not …不用 / 管).
        readonly property string phrased: content.live.adviceDetail.replace(/([\u4e00-\u9fff])(?=[\u4e00-\u9fff])/g,
                                                                            "$1\u2060")
        text: phrased !== content.live.adviceDetail && phraseProbe.lineCount <= 2
              && phraseProbe.contentWidth <= detail.width ? phrased : content.live.adviceDetail
        color: content.look.soft
        font.pixelSize: content.look.pt(11)
        font.weight: Font.Medium
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        // Two lines at the full size first; only a detail that two lines do
        // not hold is drawn smaller (fitting shrinks before it wraps).
        fontSizeMode: detailProbe.lineCount > 2 ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: Math.floor(content.look.pt(11) * 0.8)
    }
    // The detail laid out at its full size, unseen: how many lines it takes,
    // and as many broken between phrases only.
    Text {
        id: detailProbe
        textFormat: Text.PlainText
        visible: false
        width: detail.width
        text: detail.text
        font.pixelSize: content.look.pt(11)
        font.weight: Font.Medium
        wrapMode: Text.Wrap
    }
    Text {
        id: phraseProbe
        textFormat: Text.PlainText
        visible: false
        width: detail.width
        text: detail.phrased
        font.pixelSize: content.look.pt(11)
        font.weight: Font.Medium
        wrapMode: Text.WordWrap
    }
}
