import QtQuick
import Vesk.Mascot

// The whole mascot at any size: the figure's side is the smaller of the
// width and height it is given; its canvas reaches 0.2 of that side past it
// on every side, so droplets, rods and letters may stand out of the frame.
// The figure holds no state: hosts pass stage, look, mood, blink, gaze and
// talk and animate them.
Item {
    id: figure

    property string stage: "done"
    property string look: "plain"
    property string mood: "happy"
    property real blink: 0
    property point gaze: Qt.point(0, 0)
    property real talk: 0

    implicitWidth: 120
    implicitHeight: 120
    Accessible.ignored: true

    PemmoFigureCanvas {
        anchors.centerIn: parent
        width: 1.4 * Math.min(figure.width, figure.height)
        height: width
        stage: figure.stage
        look: figure.look
        mood: figure.mood
        blink: figure.blink
        gaze: figure.gaze
        talk: figure.talk
    }
}
