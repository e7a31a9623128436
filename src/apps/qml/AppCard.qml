pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design

// One installed application in the uninstaller's list: in multi-select mode
// a selection mark, then the icon, the name, the size ("Calculating…" until
// measured) with the last use, and a chevron. A secondary click opens the
// menu: uninstall, reset, show in the file manager.
Rectangle {
    id: card
    property var app: ({})
    property bool picking: false
    property bool picked: false
    property bool hover: hoverHandler.hovered
    // The list holds the keyboard on this card (reached with Tab, moved to
    // with the arrow keys): the card shows the focus ring.
    property bool keyboardCurrent: false
    signal clicked()
    signal uninstall()
    signal reset()
    signal reveal()

    objectName: "appCard_" + (app.name || "")
    implicitHeight: row.height + 24
    radius: 18
    color: Theme.palette.surface
    border.width: 0.5
    border.color: Colors.alpha(Colors.base, 0.08)

    Accessible.role: Accessible.Button
    Accessible.name: app.name || ""
    Accessible.description: app.sizeText || ""

    FocusRing {
        shown: card.keyboardCurrent
        shapeRadius: card.radius
    }
    HoverHandler { id: hoverHandler }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                menuComponent.createObject(card).popup()
            else
                card.clicked()
        }
    }

    Row {
        id: row
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 24
        spacing: 12
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            visible: card.picking
            name: card.picked ? "checkmark.circle.fill" : "circle"
            color: card.picked ? Colors.red : Colors.secondary
            size: Fonts.px(15)
        }
        FileIconImage {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            width: 42; height: 42
            path: card.app.url || ""
            Symbol { anchors.centerIn: parent; visible: icon.empty; name: "app.fill"; size: 34; color: Colors.tertiary }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - icon.width - chevron.width - (card.picking ? Fonts.px(15) + 12 : 0) - 36
            spacing: 2
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: card.app.name || ""
                font: Fonts.brand(14, Font.Bold)
                color: Colors.primary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Row {
                spacing: 6
                Text { textFormat: Text.PlainText; text: card.app.sizeText || ""; font: Fonts.scaledSystem10_5; color: Colors.secondary }
                Text { textFormat: Text.PlainText; visible: !!card.app.lastUsedText; text: "·"; font: Fonts.scaledSystem10_5; color: Colors.secondary }
                Text { textFormat: Text.PlainText; visible: !!card.app.lastUsedText; text: card.app.lastUsedText || ""; font: Fonts.scaledSystem10_5; color: Colors.secondary }
            }
        }
        Symbol {
            id: chevron
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.right"
            size: Fonts.px(10.5)
            color: card.hover ? Theme.palette.highlight : Colors.secondary
        }
    }

    // Made when asked for: a menu per card would be built for every card.
    Component {
        id: menuComponent
        Menu {
        onClosed: destroy()
        MenuItem { text: Lang.pick("卸载", "Uninstall"); onTriggered: card.uninstall() }
        MenuItem { text: Lang.pick("重置（保留 App，清除数据）", "Reset (keep app, clear data)"); onTriggered: card.reset() }
        MenuSeparator {}
        MenuItem { text: Lang.pick("在访达中显示", "Show in Finder"); onTriggered: card.reveal() }
        }
    }
}
