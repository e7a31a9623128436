import QtQuick
import QtQuick.Controls
import Vesk.Design

// A card of the Overview: an icon in a tinted rounded square, a value line and
// a label line, with an optional warning dot. Used for the status tiles and
// the "needs attention" tiles.
AbstractButton {
    id: tile
    property string symbol
    property string value
    property string label
    property color color: Theme.palette.accent
    property bool badge: false
    // The value is a sentence (brand font) rather than a figure.
    property bool sentence: false
    property string tooltip

    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    Accessible.name: value + "，" + label
    // A value cut short at large text ("Memory Nor…") reads whole on hover,
    // above the tile's own tip.
    readonly property string tipText: valueCut ? (tooltip.length > 0 ? value + "\n" + tooltip : value) : tooltip
    // Set by the value's line: whether it is cut short.
    property bool valueCut: false
    ToolTip.visible: hovered && tipText.length > 0
    ToolTip.delay: 600
    ToolTip.text: tipText

    // The value's line. A sentence too long for one line splits into two
    // about even lines, laid out at about half its width on one line (with
    // half a character of slack, so that an even count splits evenly),
    // rather than leaving its last word or character alone on the second
    // ("部分系统防护状态读不出 / 来"); where that width would take a third
    // line, it keeps the whole room.
    readonly property font valueFont: sentence ? Fonts.brand(14, Font.Bold) : Fonts.digits(16, Font.Bold)
    readonly property real valueRoom: availableWidth - 42
    readonly property real valueOneLine: valueMetrics.advanceWidth
    readonly property real valueHalfWidth: Math.min(valueRoom, Math.max(valueOneLine / 2, valueOneLine - valueRoom)
                                                               + valueOneLine / Math.max(1, value.length) / 2)
    readonly property real valueWidth: sentence && valueOneLine > valueRoom && valueHalfWidth < valueRoom
                                       && valueProbe.lineCount <= 2 ? valueHalfWidth : valueRoom
    TextMetrics {
        id: valueMetrics
        font: tile.valueFont
        text: tile.value
    }
    Text {
        id: valueProbe
        textFormat: Text.PlainText
        visible: false
        width: tile.valueHalfWidth
        text: tile.value
        font: tile.valueFont
        wrapMode: Text.Wrap
    }

    transform: Translate {
        y: tile.hovered ? -2 : 0
        Behavior on y { enabled: !MotionPolicy.reduced; SpringAnimation { spring: 4; damping: 0.4 } }
    }

    background: Rectangle {
        radius: 14
        color: Theme.palette.surface
        border.width: 1
        border.color: Colors.alpha(tile.color, tile.hovered ? 0.45 : 0.12)
    }
    contentItem: Row {
        spacing: 10
        Rectangle {
            width: 32
            height: 32
            radius: 9
            anchors.verticalCenter: parent.verticalCenter
            color: Colors.alpha(tile.color, 0.14)
            Symbol {
                anchors.centerIn: parent
                name: tile.symbol
                size: 15 * TextScale.current
                color: tile.color
            }
            Rectangle {
                visible: tile.badge
                objectName: "tileBadge"
                width: 8
                height: 8
                radius: 4
                color: Colors.orange
                x: parent.width - width / 2 + 2 - 4
                y: -2 - height / 2 + 4
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 42
            spacing: 1
            // A figure shrinks to fit its line; a sentence (an attention
            // tile's finding and its detail) takes a second line instead of
            // being shrunk and cut.
            Text {
                textFormat: Text.PlainText
                width: tile.valueWidth
                text: tile.value
                color: Colors.primary
                font: tile.valueFont
                fontSizeMode: tile.sentence ? Text.FixedSize : Text.HorizontalFit
                minimumPixelSize: Math.max(1, font.pixelSize * 0.7)
                wrapMode: tile.sentence ? Text.Wrap : Text.NoWrap
                elide: Text.ElideRight
                maximumLineCount: tile.sentence ? 2 : 1
                onTruncatedChanged: tile.valueCut = truncated
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: tile.label
                color: Colors.secondary
                font: Fonts.scaledSystem10_5
                wrapMode: tile.sentence ? Text.Wrap : Text.NoWrap
                elide: Text.ElideRight
                maximumLineCount: tile.sentence ? 2 : 1
            }
        }
    }
}
