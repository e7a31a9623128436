import QtQuick
import QtQuick.Window
import Vesk.Design
import Vesk.Mascot

// The small mascot any view can embed: the figure at `size`, blinking and
// glancing with its brain (its own unless the host shares one), its eyes on
// the pointer, and its bubble at the side the host asks for. The figure is
// only redrawn on a timeline while it thinks or talks; otherwise it changes
// when the brain moves. Hidden from accessibility.
Item {
    id: mini

    property real size: 64
    property string mood: "happy"
    property bool thinking: false
    property bool talking: false
    property bool followsMouse: true
    property bool requireActive: true
    property bool pokeable: true
    property bool showsBubble: true
    property bool bubbleOnRight: true
    // The widest the bubble may grow; a narrow host wraps its text.
    property real bubbleMaxWidth: 240
    property PemmoBrain brain: null

    readonly property PemmoBrain driver: mini.brain ? mini.brain : ownBrain
    readonly property bool allowed: !MotionPolicy.reduced
    readonly property bool sceneActive: Qt.application.state === Qt.ApplicationActive // qmllint disable type
    // Its window is on screen: neither closed nor minimized. The program
    // stays active after its window closes, so activity alone says nothing
    // of whether the figure can be seen.
    readonly property bool windowShown: mini.Window.window !== null && mini.Window.visibility !== Window.Minimized
                                        && mini.Window.visibility !== Window.Hidden
    // The timeline ticks only while there is something to animate.
    readonly property bool live: mini.allowed && (mini.thinking || mini.talking) && mini.windowShown
                                 && Qt.application.state !== Qt.ApplicationHidden // qmllint disable type
    // The timeline's time in seconds; 0 while it is paused.
    property real t: 0
    readonly property point gaze: mini.gazeNow()
    readonly property string shownMood: PemmoMiniRules.shownMood(mini.driver.moodOverride, mini.mood,
                                                                 mini.thinking, mini.talking, PemmoAppearance.look)
    readonly property string bubbleText: mini.showsBubble ? mini.driver.bubble : ""
    // How far the bubble reaches above the figure's top while it shows (0
    // while none does), for a host that keeps its other content clear of it.
    readonly property real bubbleRise: bubble.visible ? Math.max(0, -bubble.y) : 0

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    Accessible.ignored: true

    PemmoBrain {
        id: ownBrain
        size: mini.size
        halfWidth: mini.size / 2
    }

    // The small life loop: while its window is shown and, when the host asks
    // for it, motion is allowed and the program active.
    Binding {
        target: mini.driver
        property: "mode"
        value: !mini.windowShown ? "off"
                                 : !mini.requireActive ? "mini" : (mini.allowed && mini.sceneActive ? "miniActive" : "off")
        when: mini.visible
        restoreMode: Binding.RestoreNone
    }

    Timer {
        id: timeline
        interval: 1000 / 24
        repeat: true
        running: mini.live && mini.visible
        triggeredOnStart: true
        onTriggered: mini.t = PemmoMiniRules.now()
        onRunningChanged: {
            if (!running)
                mini.t = 0
        }
    }

    function gazeNow() {
        if (mini.thinking && mini.allowed)
            return PemmoMiniRules.thinkingGaze(mini.t)
        const override = mini.driver.lookOverride
        if (override !== undefined && override !== null)
            return Qt.point(override.width, override.height)
        if (mini.followsMouse && mini.allowed && PemmoGaze.point !== undefined) {
            const frame = mini.mapToItem(null, 0, 0, mini.width, mini.height)
            const offset = PemmoGaze.eyeOffset(frame, PemmoMiniRules.reach(mini.size))
            return Qt.point(offset.width, offset.height)
        }
        return Qt.point(0, 0)
    }

    Item {
        id: body
        anchors.fill: parent
        transform: [
            Scale {
                origin.x: body.width / 2
                origin.y: body.height
                xScale: 1 + mini.driver.squash
                yScale: 1 - mini.driver.squash
            },
            Rotation {
                origin.x: body.width / 2
                origin.y: body.height / 2
                angle: mini.driver.spin
            },
            Translate { y: -mini.driver.hop * mini.size }
        ]

        PemmoFigure {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            width: mini.size * 0.82
            height: width
            stage: PemmoMiniRules.stageName(PemmoAppearance.stage)
            look: PemmoAppearance.look
            mood: mini.shownMood
            blink: mini.driver.blink
            gaze: mini.gaze
            talk: mini.talking && mini.allowed ? PemmoMiniRules.talk(mini.t) : 0
        }
    }

    TapHandler {
        enabled: mini.pokeable
        onTapped: mini.driver.poke(mini.allowed)
    }

    PemmoBubble {
        id: bubble
        objectName: "miniBubble"
        readonly property bool shown: mini.bubbleText.length > 0
        // While it fades out the bubble keeps its last words: an empty one
        // would shrink to a blank pill on its way out.
        text: shown ? mini.bubbleText : text
        maxWidth: mini.bubbleMaxWidth
        visible: opacity > 0
        opacity: shown ? 1 : 0
        scale: shown ? 1 : 0.6
        transformOrigin: mini.bubbleOnRight ? Item.BottomLeft : Item.BottomRight
        x: mini.bubbleOnRight ? 0.45 * mini.size : mini.width - width - 0.3 * mini.size
        y: -0.42 * mini.size
        Behavior on opacity { enabled: mini.allowed; NumberAnimation { duration: 180 } }
        Behavior on scale { enabled: mini.allowed; NumberAnimation { duration: 220; easing.type: Easing.OutBack } }
    }

    Component.onCompleted: PemmoAppearance.refreshNow()
}
