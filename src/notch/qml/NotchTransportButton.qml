import QtQuick
import Vesk.Design

// One of the music page's transport buttons: a symbol on a circle, white on
// clear, or black on white for play/pause.
NotchButton {
    id: transport

    property string symbol: ""
    property bool primary: false

    width: primary ? 38 : 30
    height: 38
    opacity: enabled ? 1 : 0.45

    Rectangle {
        anchors.centerIn: parent
        width: transport.primary ? 38 : 30
        height: width
        radius: width / 2
        color: transport.primary ? "white" : "transparent"
    }
    Symbol {
        anchors.centerIn: parent
        name: transport.symbol
        size: transport.primary ? 16 : 15
        color: transport.primary ? "black" : Qt.rgba(1, 1, 1, 0.85)
    }
}
