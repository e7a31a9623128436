import QtQuick
import Vesk.Design

// Squash and spring back, as a transform: call `bounce()` on a change that
// deserves it. Set `origin` to the anchor point of the squash.
Scale {
    id: jelly
    property real amount: 0.7

    function bounce() {
        if (MotionPolicy.reduced)
            return
        release.stop()
        press.restart()
        hold.restart()
    }

    readonly property Animation press: ParallelAnimation {
        NumberAnimation { target: jelly; property: "xScale"; to: 1 + jelly.amount * 0.1; duration: Motion.pressDuration; easing.type: Motion.pressEasing }
        NumberAnimation { target: jelly; property: "yScale"; to: 1 - jelly.amount * 0.13; duration: Motion.pressDuration; easing.type: Motion.pressEasing }
    }
    readonly property Animation release: ParallelAnimation {
        NumberAnimation { target: jelly; property: "xScale"; to: 1; duration: Motion.releaseDuration; easing.type: Motion.releaseEasing; easing.amplitude: Motion.releaseAmplitude; easing.period: Motion.releasePeriod }
        NumberAnimation { target: jelly; property: "yScale"; to: 1; duration: Motion.releaseDuration; easing.type: Motion.releaseEasing; easing.amplitude: Motion.releaseAmplitude; easing.period: Motion.releasePeriod }
    }
    // Each squash is released after its own 0.11 s, so nothing stays squashed.
    readonly property Timer hold: Timer {
        interval: 110
        onTriggered: {
            jelly.press.stop()
            jelly.release.restart()
        }
    }
}
