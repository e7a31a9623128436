import QtQuick
import Vesk.Design
import Vesk.Widgets

// One desktop widget's panel: its card 8 points in from the window's edges.
// The whole panel drags it; a click without a move opens what the widget
// shows. Dropping an application on it opens the uninstaller's review.
Window {
    id: window
    required property WidgetPanel panel
    property bool dropTargeted: false

    color: "transparent"
    title: window.panel.title

    // Beneath the card: its own buttons take their clicks first.
    MouseArea {
        objectName: "widgetDragArea"
        anchors.fill: parent
        onPressed: window.panel.dragChanged()
        onPositionChanged: window.panel.dragChanged()
        onReleased: window.panel.dragEnded()
        onCanceled: window.panel.dragCanceled()
    }

    WidgetCard {
        id: card
        objectName: "widgetCard"
        anchors.fill: parent
        anchors.margins: 8
        kind: window.panel.kind
        size: window.panel.size
        tinted: window.panel.tinted
        fullColor: window.panel.fullColor
        live: window.panel.live
        symbol: window.panel.symbol
        title: window.panel.title
    }

    // A dragged file over the card: dimmed, with the red trash.
    Rectangle {
        objectName: "dropOverlay"
        anchors.fill: card
        visible: window.dropTargeted
        radius: card.radius
        color: Qt.rgba(0, 0, 0, 0.35)
        Column {
            anchors.centerIn: parent
            spacing: 6
            Symbol {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "trash.fill"
                size: 30
                color: "#ff3b30"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Lang.pick("松手卸载", "Release to uninstall")
                color: "white"
                font.pixelSize: TextScale.size(13)
                font.weight: Font.DemiBold
            }
        }
    }

    DropArea {
        objectName: "widgetDropArea"
        anchors.fill: parent
        onEntered: drag => {
            drag.accepted = drag.hasUrls;
            window.dropTargeted = drag.hasUrls;
        }
        onExited: window.dropTargeted = false
        onDropped: drop => {
            window.dropTargeted = false;
            if (!drop.hasUrls)
                return;
            drop.accept();
            window.panel.live.dropApp(drop.urls[0]);
        }
    }
}
