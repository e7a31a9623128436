import QtQuick
import QtQuick.Window
import Vesk.Mascot

// A mascot that takes clicks and hovering, under every effect drawn over it.
Window {
    width: 300
    height: 300
    visible: true

    Rectangle {
        anchors.fill: parent
        color: "#F6F1E8"
    }

    Item {
        id: mascot
        objectName: "mascot"
        anchors.centerIn: parent
        width: 160
        height: 160
        property int clicks: 0
        property bool hovered: hover.hovered

        PemmoFigure {
            anchors.fill: parent
            stage: "done"
            look: "sleep"
            mood: "happy"
        }
        TapHandler {
            onTapped: mascot.clicks += 1
        }
        HoverHandler {
            id: hover
        }
    }

    PemmoCrowd {
        anchors.centerIn: mascot
        size: mascot.width
        level: 2
    }
    PemmoSweat {
        anchors.centerIn: mascot
        size: mascot.width
        drops: 2
    }
    PemmoPropView {
        anchors.centerIn: mascot
        size: mascot.width
        prop: "magnifier"
    }
    PemmoFace {
        x: 8
        y: 8
        width: 48
        height: 48
        mood: "proud"
    }
}
