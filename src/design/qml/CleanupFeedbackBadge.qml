import QtQuick
import Vesk.Design

// The compact clean-up feedback of the notch and the desktop widgets: the
// feedback's symbol and title on one line, shrinking to 0.75 before it cuts;
// with `maximumLineCount` above 1, a title too long for the room wraps onto
// further lines instead. `feedback` holds { id, title, detail, symbol }.
Row {
    id: badge
    property var feedback: ({})
    // The room the badge may take; 0: as wide as its text.
    property real maximumWidth: 0
    // The lines the title may take in `maximumWidth`.
    property int maximumLineCount: 1
    readonly property string symbol: feedback.symbol || ""
    readonly property color tone: symbol.indexOf("checkmark") >= 0 ? Colors.green : Colors.orange
    spacing: 4

    onFeedbackChanged: iconBounce.bounce()

    Symbol {
        id: icon
        anchors.verticalCenter: parent.verticalCenter
        name: badge.symbol
        color: badge.tone
        size: label.font.pixelSize
        transform: JellyScale {
            id: iconBounce
            amount: 1.0
            origin.x: icon.width / 2
            origin.y: icon.height
        }
    }
    Text {
        id: label
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        width: badge.maximumWidth > 0 ? Math.max(0, badge.maximumWidth - icon.width - badge.spacing) : implicitWidth
        text: badge.feedback.title || ""
        font: Fonts.system(11, Font.DemiBold)
        color: badge.tone
        maximumLineCount: badge.maximumLineCount
        wrapMode: badge.maximumLineCount > 1 ? Text.Wrap : Text.NoWrap
        fontSizeMode: badge.maximumWidth > 0 && badge.maximumLineCount === 1 ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: Math.max(1, Math.floor(Fonts.px(11) * 0.75))
        elide: Text.ElideRight
    }
    Accessible.role: Accessible.StaticText
    Accessible.name: (feedback.title || "") + ". " + (feedback.detail || "")
}
