import QtQuick
import QtQuick.Controls
import Vesk.Design

// One flavour's card in the collection: tasted, its tinted icon, title,
// taste note, first-taste date and count; not yet, a locked icon, "Not tasted
// yet" and the shortcut to the page where that junk is cleaned.
Item {
    id: card

    required property string flavor
    required property string title
    required property string note
    required property string symbol
    required property string tint
    required property string page
    required property bool collected
    required property string firstTaste
    required property string times
    // "Find it in <page>", worded by the collection.
    property string findText
    signal findIt(string page)

    readonly property color tintColor: {
        switch (card.tint) {
        case "orange": return Colors.orange
        case "blue": return Colors.blue
        case "red": return Colors.red
        case "green": return Colors.green
        case "yellow": return Colors.yellow
        case "brown": return "#A2845E"
        case "purple": return "#AF52DE"
        case "gray": return "#8E8E93"
        case "teal": return "#30B0C7"
        case "indigo": return "#5856D6"
        case "cyan": return "#32ADE6"
        case "pink": return "#FF2D55"
        case "mint": return "#00C7BE"
        default: return Colors.secondary
        }
    }

    implicitHeight: Math.max(138, column.implicitHeight + 28)

    SoftShadow {
        anchors.fill: ground
        anchors.margins: -blur
        visible: card.collected
        color: Colors.alpha(card.tintColor, 0.12)
        radius: 16
        blur: 8
        offsetY: 3
    }
    Rectangle {
        id: ground
        anchors.fill: parent
        radius: 16
        color: Colors.alpha(Theme.palette.surface, card.collected ? 1 : 0.45)
    }
    // A soft circle of the tint peeking in at the top-trailing corner, kept
    // inside the card's rounded outline.
    Canvas {
        id: glow
        anchors.fill: parent
        visible: card.collected
        readonly property color tint: card.tintColor
        onTintChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.beginPath()
            ctx.roundedRect(0, 0, width, height, 16, 16)
            ctx.clip()
            ctx.fillStyle = Colors.alpha(tint, 0.12)
            ctx.beginPath()
            ctx.arc(width + 30 - 45, -36 + 45, 45, 0, 2 * Math.PI)
            ctx.fill()
        }
    }
    // The border: a tinted line once tasted, a dashed one before.
    Rectangle {
        anchors.fill: parent
        visible: card.collected
        radius: 16
        color: "transparent"
        border.width: 1
        border.color: Colors.alpha(card.tintColor, 0.28)
    }
    // Painted into a picture, as the glow is: the grid's clip cuts it like
    // the rest of the card (a Shape's own drawing with the software renderer
    // was not cut for a card wholly outside the clip, and showed under the
    // sheet).
    Canvas {
        id: dashes
        anchors.fill: parent
        visible: !card.collected
        readonly property color stroke: Colors.ink(0.1)
        onStrokeChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onVisibleChanged: if (visible) requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = stroke
            ctx.lineWidth = 1
            ctx.setLineDash([5, 4])
            ctx.beginPath()
            ctx.roundedRect(0.5, 0.5, width - 1, height - 1, 16, 16)
            ctx.stroke()
        }
    }

    Column {
        id: column
        x: 14
        y: 14
        width: card.width - 28
        spacing: 10

        Row {
            spacing: 10
            width: parent.width
            Rectangle {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                radius: 11
                gradient: Gradient {
                    GradientStop { position: 0; color: card.collected ? Qt.lighter(card.tintColor, 1.15) : Colors.ink(0.06) }
                    GradientStop { position: 1; color: card.collected ? card.tintColor : Colors.ink(0.06) }
                }
                Symbol {
                    anchors.centerIn: parent
                    name: card.collected ? card.symbol : "lock.fill"
                    size: (card.collected ? 15 : 12) * TextScale.current
                    color: card.collected ? "white" : Colors.alpha(Colors.secondary, 0.7)
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "dexTitle_" + card.flavor
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - icon.width - 10
                // A Chinese title that wraps breaks after its 与 ("and"), its
                // words kept whole by word joiners (U+2060): 日志与 / 崩溃报告,
                // not 日志与崩溃报 / 告.
                text: card.title.replace(/([\u4e00-\u9fff])(?=[\u4e00-\u9fff])/g,
                                         (pair, first) => first === "与" ? first : first + "\u2060")
                font: Fonts.brand(14.5, Font.Bold)
                color: card.collected ? Colors.primary : Colors.secondary
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: card.collected ? card.note : Lang.pick("还没尝过这个味道", "Not tasted yet")
            font: Fonts.scaledSystem12
            color: card.collected ? Colors.alpha(Colors.primary, 0.85) : Colors.secondary
            wrapMode: Text.Wrap
        }

        // The first-taste date and the count, on one line when they fit; at
        // a larger text size the count takes a line of its own rather than
        // running past the card's edge (2026年12月21日 · 吃过 12 次).
        Flow {
            id: tasted
            objectName: "tasted_" + card.flavor
            visible: card.collected
            width: parent.width
            spacing: 6
            readonly property bool oneLine: firstTaste.implicitWidth + dot.implicitWidth + times.implicitWidth
                                            + 2 * spacing <= width
            Text {
                id: firstTaste
                textFormat: Text.PlainText
                text: card.firstTaste
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
            }
            Text {
                id: dot
                textFormat: Text.PlainText
                visible: tasted.oneLine
                text: "·"
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
            }
            Text {
                id: times
                textFormat: Text.PlainText
                // As wide as the row when it needs a line of its own, so the
                // row puts it there even without the dot.
                width: tasted.oneLine ? implicitWidth : tasted.width
                text: card.times
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
            }
        }

        // The shortcut to the page that cleans this kind of junk.
        AbstractButton {
            id: findIt
            objectName: "findIt_" + card.flavor
            visible: !card.collected
            // A long page name wraps inside the card instead of running past its edge.
            width: parent.width
            hoverEnabled: true
            text: card.findText
            Accessible.name: findIt.text
            onClicked: card.findIt(card.page)
            contentItem: Row {
                spacing: 4
                Symbol {
                    anchors.top: parent.top
                    anchors.topMargin: 2
                    name: "arrow.right"
                    size: 10.5 * TextScale.current
                    color: Theme.palette.accent
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "findItText_" + card.flavor
                    // The row less the arrow (its size) and the spacing.
                    width: findIt.width - 10.5 * TextScale.current - 4
                    wrapMode: Text.Wrap
                    // Word joiners (U+2060) between Chinese characters keep
                    // the page's name and 找找 whole, so a second line starts
                    // after the bracket, never inside a word (…找 / 找).
                    text: findIt.text.replace(/([\u4e00-\u9fff])(?=[\u4e00-\u9fff])/g, "$1\u2060")
                    font: Fonts.scaledSystem10_5
                    color: Theme.palette.accent
                    opacity: findIt.hovered ? 0.8 : 1
                }
            }
            background: Item {}
        }
    }
}
