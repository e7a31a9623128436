import QtQuick
import Vesk.Design

// The feedback strip: the toast's symbol, title and detail, and an Undo
// button when the toast reports a clean-up that can be undone. `toast` holds
// { id, title, detail, symbol, recordID, inTrash }, or nothing (an empty
// strip); `undo` asks the messages to undo that clean record.
Item {
    id: toastView
    property var toast: ({})
    signal undo(string recordID)

    readonly property var message: toast || ({})
    readonly property string symbol: message.symbol || ""
    readonly property bool good: symbol.indexOf("checkmark") >= 0
    readonly property bool undoable: !!message.recordID

    // Natural width from the parts' own sizes, at most 560 with the padding.
    // The texts count at their unwrapped widths, measured apart from the
    // strip: the laid-out texts take their width from the toast's, and a
    // wrapped text's own implicit width follows the width it wraps at.
    readonly property real naturalWidth: glyph.width + 12 + Math.max(Math.ceil(titleMetrics.advanceWidth), detailText.visible ? Math.ceil(detailMetrics.advanceWidth) : 0)
                                         + (undoable ? undoButton.implicitWidth + 6 + 12 : 0) + 40
    TextMetrics {
        id: titleMetrics
        font: titleText.font
        text: titleText.text
    }
    TextMetrics {
        id: detailMetrics
        font: detailText.font
        text: detailText.text
    }
    implicitWidth: Math.min(560, naturalWidth) + 32
    implicitHeight: strip.implicitHeight + 24

    // A new toast squashes its symbol; the empty strip of the start does not.
    onToastChanged: if (toast) glyphBounce.bounce()

    // Floats over the page: a painted shadow lifts it off whatever it covers.
    SoftShadow {
        x: ground.x - blur
        y: ground.y - blur
        width: ground.width + 2 * blur
        height: ground.height + 2 * blur
        radius: ground.radius
        blur: 22
        offsetY: 8
        color: Qt.rgba(0, 0, 0, Theme.dark ? 1 : 0.5)
    }
    CardSurface {
        id: ground
        x: 16
        width: parent.width - 32
        height: parent.height
        radius: 18
    }
    // On a dark page a shadow alone hardly shows: a light rim marks the edge.
    Rectangle {
        anchors.fill: ground
        radius: ground.radius
        color: "transparent"
        border.width: 1
        border.color: Colors.alpha(Colors.base, Theme.dark ? 0.16 : 0.08)
    }
    Row {
        id: strip
        x: 16 + 20
        y: 12
        width: ground.width - 40
        spacing: 12
        Symbol {
            id: glyph
            anchors.verticalCenter: parent.verticalCenter
            name: toastView.symbol
            color: toastView.good ? Colors.green : Colors.orange
            size: Fonts.px(17)
            transform: JellyScale {
                id: glyphBounce
                amount: 1.0
                origin.x: glyph.width / 2
                origin.y: glyph.height
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, strip.width - glyph.width - strip.spacing - (toastView.undoable ? undoButton.implicitWidth + 6 + strip.spacing : 0))
            spacing: 1
            Text {
                id: titleText
                textFormat: Text.PlainText
                width: parent.width
                text: toastView.message.title || ""
                font: Fonts.brand(14, Font.Bold)
                color: Colors.primary
                elide: Text.ElideRight
            }
            Text {
                id: detailText
                textFormat: Text.PlainText
                width: parent.width
                visible: text.length > 0
                text: toastView.message.detail || ""
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
                // A failure's reason on the line below the counts can be
                // longer than the strip: it wraps, and only past three lines
                // is the rest cut off (elision alone leaves the lines of a
                // multi-line text running past the card and under Undo).
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }
        Item {
            visible: toastView.undoable
            width: undoButton.width + 6
            height: undoButton.height
            anchors.verticalCenter: parent.verticalCenter
            VeskButton {
                id: undoButton
                x: 6
                text: Lang.pick("撤销", "Undo")
                symbol: "arrow.uturn.backward"
                onClicked: toastView.undo(toastView.message.recordID)
            }
        }
    }
}
