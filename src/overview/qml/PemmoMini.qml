import QtQuick
import Vesk.Design

// The small mascot of the assistant's header, a face on a soft disc until
// the mascot's own figure arrives; it takes the mood, thinking and talking
// the page gives it.
Item {
    id: mini
    property string mood: "happy"
    property bool thinking: false
    property bool talking: false
    property real size: 64

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Colors.alpha(Theme.palette.accent, 0.12)
    }
    PemmoFace {
        anchors.centerIn: parent
        width: mini.size * 0.72
        height: width
        mood: mini.mood
        thinking: mini.thinking
        talking: mini.talking
    }
}
