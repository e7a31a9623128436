import QtQuick
import Vesk.Design
import Vesk.Widgets

// One desktop widget's panel: a plain card 8 points in from the window's
// edges, in the theme's surface colour (glass) or its highlight-to-accent
// gradient (tinted), drawn in full colour while the desktop is in front and
// muted otherwise. The whole card drags the panel.
Window {
    id: window
    required property WidgetPanel panel
    // 1 in full colour, 0 muted; fades between the two.
    property real colorAmount: panel.fullColor ? 1 : 0
    Behavior on colorAmount {
        NumberAnimation {
            duration: 350
            easing.type: Easing.InOutQuad
        }
    }
    readonly property color ink: panel.tinted ? "white" : Theme.palette.accentText

    color: "transparent"
    title: window.panel.title

    Rectangle {
        id: card
        objectName: "widgetCard"
        anchors.fill: parent
        anchors.margins: 8
        radius: 22
        color: window.panel.tinted ? Theme.palette.accent : Theme.palette.surface
        opacity: 0.78 + 0.22 * window.colorAmount
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.18)
        gradient: window.panel.tinted ? tint : null

        Gradient {
            id: tint
            GradientStop {
                position: 0
                color: Qt.tint(Theme.palette.highlight, Qt.rgba(0.5, 0.5, 0.5, 0.45 * (1 - window.colorAmount)))
            }
            GradientStop {
                position: 1
                color: Qt.tint(Theme.palette.accent, Qt.rgba(0.5, 0.5, 0.5, 0.45 * (1 - window.colorAmount)))
            }
        }

        Column {
            anchors.centerIn: parent
            spacing: 8
            Symbol {
                anchors.horizontalCenter: parent.horizontalCenter
                name: window.panel.symbol
                size: window.panel.size === "small" ? 34 : 44
                color: window.ink
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: window.panel.title
                color: window.ink
                font.pixelSize: TextScale.size(15)
                font.weight: Font.DemiBold
            }
        }
    }

    MouseArea {
        objectName: "widgetDragArea"
        anchors.fill: card
        onPressed: window.panel.dragChanged()
        onPositionChanged: window.panel.dragChanged()
        onReleased: window.panel.dragEnded()
        onCanceled: window.panel.dragEnded()
    }
}
