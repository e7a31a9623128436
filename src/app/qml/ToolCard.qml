import QtQuick
import Vesk.Design

// One tool of the toolbox: its icon, title with the unread badge, subtitle
// and, while searching, the term the search matched. Clicking opens the tool.
Item {
    id: card
    // { id, title, subtitle, symbol, accent, unread, matched }
    required property var tool
    property bool searching: false

    readonly property color accent: Theme.palette[card.tool.accent]
    readonly property real padding: 14
    readonly property bool hovered: hover.hovered
    signal clicked()
    objectName: "toolCard_" + card.tool.id
    implicitHeight: Math.max(58, content.implicitHeight) + 2 * padding
    Accessible.role: Accessible.Button
    Accessible.name: card.tool.title
    Accessible.onPressAction: card.clicked()
    // Tab reaches the card, and Space or Return opens the tool as a click does.
    activeFocusOnTab: true
    Keys.onSpacePressed: card.clicked()
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()

    HoverHandler { id: hover }
    TapHandler { onTapped: card.clicked() }

    // Hover eases in and out over 0.15 s.
    property real hoverLevel: card.hovered ? 1 : 0
    Behavior on hoverLevel { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }

    Item {
        anchors.fill: parent
        Rectangle {
            // The soft accent shadow, 2 pt down.
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: -2
            radius: 16
            color: Colors.alpha(card.accent, 0.05 + 0.07 * card.hoverLevel)
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.palette.surface
            border.width: card.hovered ? 1 : 0.5
            border.color: card.hovered ? Colors.alpha(card.accent, 0.45) : Colors.alpha(Colors.primary, 0.07)
        }
        // Only Tab gives the card the keyboard.
        FocusRing {
            shown: card.activeFocus
            shapeRadius: 16
        }
    }

    Row {
        id: content
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: 12
        IconBadge {
            id: icon
            symbol: card.tool.symbol
            color: card.accent
            size: 38
        }
        Column {
            width: content.width - icon.width - content.spacing
            spacing: 3
            Row {
                width: parent.width
                spacing: 6
                Text {
                    id: title
                    textFormat: Text.PlainText
                    width: Math.min(implicitWidth, parent.width - (unread.visible ? unread.width + 6 : 0))
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.tool.title
                    font: Fonts.system(14, Font.DemiBold)
                    color: Colors.primary
                    elide: Text.ElideRight
                }
                UnreadBadge {
                    id: unread
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.tool.unread >= 1
                    count: card.tool.unread
                }
            }
            // The whole subtitle: the cards of a row take the height of the
            // tallest, so a third line at a large text size or in a narrow
            // window costs the row a line rather than the end of the text.
            Text {
                textFormat: Text.PlainText
                objectName: "toolSubtitle"
                width: parent.width
                visible: text.length > 0
                text: card.tool.subtitle
                font: Fonts.system(12)
                color: Colors.secondary
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                objectName: "matchedTerm"
                width: parent.width
                visible: card.searching && card.tool.matched.length > 0
                text: Lang.pick("匹配：", "Matched: ") + card.tool.matched
                font: Fonts.system(11)
                color: Colors.secondary
                elide: Text.ElideRight
            }
        }
    }
}
