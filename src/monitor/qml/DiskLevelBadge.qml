import QtQuick
import Vesk.Design

// A disk's verdict on a capsule: healthy, keep an eye on it, problem, no details.
Rectangle {
    id: badge
    property string level
    property string text

    implicitWidth: label.implicitWidth + 18
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: ({ good: Colors.green, watch: Colors.orange, problem: Colors.red })[badge.level]
           || Colors.alpha(Colors.primary, 0.08)

    Text {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: badge.text
        font: Fonts.system(10.5, Font.DemiBold)
        color: badge.level === "noDetails" ? Colors.secondary : "white"
    }
}
