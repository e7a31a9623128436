pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design

// Squash and spring back, as a transform: call `bounce()` on a change that
// deserves it. Set `origin` to the anchor point of the squash. The
// animations are made at the first bounce: most of these never bounce.
Scale {
    id: jelly
    property real amount: 0.7
    property Timer squash: null

    function bounce() {
        if (MotionPolicy.reduced)
            return
        if (!jelly.squash)
            jelly.squash = squashMaker.createObject(jelly) as Timer
        jelly.squash.restart()
    }

    readonly property Component squashMaker: Component {
        // Each squash is released after its own 0.11 s, so nothing stays squashed.
        Timer {
            id: hold
            interval: 110
            readonly property Animation press: ParallelAnimation {
                NumberAnimation { target: jelly; property: "xScale"; to: 1 + jelly.amount * 0.1; duration: Motion.pressDuration; easing.type: Motion.pressEasing }
                NumberAnimation { target: jelly; property: "yScale"; to: 1 - jelly.amount * 0.13; duration: Motion.pressDuration; easing.type: Motion.pressEasing }
            }
            readonly property Animation release: ParallelAnimation {
                NumberAnimation { target: jelly; property: "xScale"; to: 1; duration: Motion.releaseDuration; easing.type: Motion.releaseEasing; easing.amplitude: Motion.releaseAmplitude; easing.period: Motion.releasePeriod }
                NumberAnimation { target: jelly; property: "yScale"; to: 1; duration: Motion.releaseDuration; easing.type: Motion.releaseEasing; easing.amplitude: Motion.releaseAmplitude; easing.period: Motion.releasePeriod }
            }
            // A (re)start squashes; the end of the wait springs back.
            onRunningChanged: {
                if (!hold.running)
                    return
                hold.release.stop()
                hold.press.restart()
            }
            onTriggered: {
                hold.press.stop()
                hold.release.restart()
            }
        }
    }
}
