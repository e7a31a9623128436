pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design

// The staggered entrance of a card or row: place it inside the element. The
// element fades in, rising (or sliding from the leading edge) with a squashed
// start, `index` × 0.07 + 0.12 s after it is built. It shows at once unless
// the launch sequence armed the entrance, and whenever motion is reduced; the
// moving parts are made only for an entrance that plays.
QtObject {
    id: reveal
    property Item target
    property int index: 0
    property bool fromLeading: false
    property real progress: MotionPolicy.revealStartsShown() ? 1 : 0
    readonly property bool shown: progress >= 1

    readonly property Component motion: Component {
        QtObject {
            id: parts
            readonly property Translate shift: Translate {
                x: reveal.fromLeading ? -28 * (1 - reveal.progress) : 0
                y: reveal.fromLeading ? 0 : 26 * (1 - reveal.progress)
            }
            readonly property Scale squash: Scale {
                origin.x: reveal.target ? reveal.target.width / 2 : 0
                origin.y: reveal.target ? reveal.target.height : 0
                xScale: 1 + ((reveal.fromLeading ? 0.9 : 1.04) - 1) * (1 - reveal.progress)
                yScale: 1 + ((reveal.fromLeading ? 0.9 : 0.86) - 1) * (1 - reveal.progress)
            }
            readonly property Animation entrance: SequentialAnimation {
                PauseAnimation { duration: Math.round(MotionPolicy.revealDelay(reveal.index) * 1000) }
                NumberAnimation {
                    target: reveal
                    property: "progress"
                    to: 1
                    duration: Motion.revealDuration
                    easing.type: Motion.revealEasing
                    easing.overshoot: Motion.revealOvershoot
                }
            }
            readonly property Connections reducedWatch: Connections {
                target: MotionPolicy
                function onReducedChanged() {
                    if (MotionPolicy.reduced && reveal.progress < 1) {
                        parts.entrance.stop()
                        reveal.progress = 1
                    }
                }
            }
        }
    }
    // The moving parts of the entrance playing: its transforms and animation.
    property var playing: null

    function apply() {
        if (!target || progress >= 1)
            return
        if (MotionPolicy.reduced) {
            progress = 1
            MotionPolicy.revealShownImmediately()
            return
        }
        playing = motion.createObject(reveal)
        target.opacity = Qt.binding(() => Math.min(1, Math.max(0, reveal.progress)))
        // Assigning an array to a list property is valid QML; Qt 6.4's qmllint
        // takes the list property for a read-only one.
        target.transform = [playing.squash, playing.shift] // qmllint disable property
        MotionPolicy.noteReveal()
        playing.entrance.start()
    }

    Component.onCompleted: apply()
}
