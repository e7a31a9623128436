import QtQuick
import Vesk.Design
import Vesk.Notch

// A 20-point sign of the play state: stepping bars (compact) or a pulsing
// waveform while playing, the pause symbol while paused.
Item {
    id: indicator

    property bool playing: false
    property color tint: "white"
    property bool compact: false

    width: 20
    height: 20
    Accessible.ignored: true

    NotchSteppedBars {
        objectName: "notchIndicatorBars"
        visible: indicator.playing && indicator.compact
        anchors.centerIn: parent
        animate: !MotionPolicy.reduced
        color: indicator.tint
    }
    Symbol {
        objectName: "notchIndicatorWave"
        visible: indicator.playing && !indicator.compact
        anchors.centerIn: parent
        name: "waveform"
        size: 12
        color: indicator.tint
        SequentialAnimation on opacity {
            running: indicator.playing && !indicator.compact && !MotionPolicy.reduced
            loops: Animation.Infinite
            alwaysRunToEnd: true
            NumberAnimation { from: 1; to: 0.45; duration: 600 }
            NumberAnimation { from: 0.45; to: 1; duration: 600 }
        }
    }
    Symbol {
        objectName: "notchIndicatorPaused"
        visible: !indicator.playing
        anchors.centerIn: parent
        name: "pause.fill"
        size: 12
        color: indicator.tint
    }
}
