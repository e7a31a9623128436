import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Widgets

// One quick action: its symbol and title on a rounded plate. On (a quick
// tool that is on, the running focus timer): white on the accent for a glass
// widget in full colour, black on near-white otherwise. Pressing a clean
// marks the widget as cleaning until the clean has finished.
Rectangle {
    id: button
    required property WidgetLook look
    required property WidgetLiveState live
    required property string action
    // The widget's own clean is running: every button waits.
    property bool cleaning: false
    signal pressedAction(string action)

    readonly property bool active: button.live.actionsOn[button.action] === true
    readonly property bool colourful: !button.look.tinted && !button.look.muted
    readonly property color ink: !button.active ? button.look.primary : button.colourful ? "white" : "black"
    readonly property bool enabledNow: !button.cleaning && !button.look.preview

    implicitHeight: label.implicitHeight + 18
    radius: 12
    color: button.active ? (button.colourful ? Theme.palette.accent : Qt.rgba(1, 1, 1, 0.92))
                         : Qt.rgba(button.look.primary.r, button.look.primary.g, button.look.primary.b,
                                   button.look.muted ? 0.16 : 0.08)
    opacity: area.pressed ? 0.7 : button.enabledNow || button.look.preview ? 1 : 0.55

    Row {
        id: label
        anchors.centerIn: parent
        spacing: 6
        Symbol {
            id: symbol
            anchors.verticalCenter: parent.verticalCenter
            name: button.live.actionSymbol(button.action)
            size: button.look.pt(12)
            color: button.ink
        }
        Text {
            textFormat: Text.PlainText
            objectName: "quickActionTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, button.width - 16 - symbol.width - label.spacing))
            text: button.action === "clean" && button.cleaning ? button.live.cleaningTitle
                                                                : button.live.actionTitles[button.action] || ""
            color: button.ink
            font.pixelSize: button.look.pt(12)
            font.weight: Font.DemiBold
            maximumLineCount: 1
            elide: Text.ElideRight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.floor(button.look.pt(12) * 0.8)
        }
    }
    MouseArea {
        id: area
        objectName: "quickActionArea"
        anchors.fill: parent
        enabled: button.enabledNow
        onClicked: button.pressedAction(button.action)
    }
}
