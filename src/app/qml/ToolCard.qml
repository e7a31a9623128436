import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App

// One tool of the toolbox: its icon, title with the unread badge, subtitle
// and, while searching, the term the search matched. Clicking opens the tool.
AbstractButton {
    id: card
    // { id, title, subtitle, symbol, accent, unread, matched }
    required property var tool
    property bool searching: false

    readonly property color accent: Theme.palette[card.tool.accent]
    objectName: "toolCard_" + card.tool.id
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    padding: 14
    implicitHeight: Math.max(58, content.implicitHeight) + topPadding + bottomPadding
    Accessible.name: card.tool.title

    // The red "n unread" capsule of cards and the group header.
    component UnreadBadge: Rectangle {
        id: badgeRoot
        property int count: 0
        implicitWidth: unreadText.implicitWidth + 14
        implicitHeight: unreadText.implicitHeight + 2
        radius: height / 2
        color: Colors.red
        Text {
            id: unreadText
            anchors.centerIn: parent
            text: badgeRoot.count + Lang.pick(" 条未读", " unread")
            color: "white"
            font: Fonts.digits(11, Font.DemiBold)
        }
    }

    // Hover eases in and out over 0.15 s.
    property real hoverLevel: card.hovered ? 1 : 0
    Behavior on hoverLevel { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }

    background: Item {
        Rectangle {
            // The soft accent shadow, 2 pt down.
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: -2
            radius: 16
            color: Colors.alpha(card.accent, 0.05 + 0.07 * card.hoverLevel)
            scale: 1.0 + 0.01 * card.hoverLevel
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.palette.surface
            border.width: card.hovered ? 1 : 0.5
            border.color: card.hovered ? Colors.alpha(card.accent, 0.45) : Colors.alpha(Colors.primary, 0.07)
        }
    }

    contentItem: Row {
        id: content
        spacing: 12
        IconBadge {
            id: icon
            symbol: card.tool.symbol
            color: card.accent
            size: 38
        }
        Column {
            width: card.availableWidth - icon.width - content.spacing
            spacing: 3
            Row {
                width: parent.width
                spacing: 6
                Text {
                    id: title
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
            Text {
                width: parent.width
                visible: text.length > 0
                text: card.tool.subtitle
                font: Fonts.system(12)
                color: Colors.secondary
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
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
