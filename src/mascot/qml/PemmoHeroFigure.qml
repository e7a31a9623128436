import QtQuick
import Vesk.Design
import Vesk.Mascot

// The hero's moving layer, in its size × size box: the busy ring, the figure
// (breathing, squashed, sitting, crowded, tired, leaning, spun, hopping and
// dragged), the prop, the water glass and the sweat. `t` is the timeline's
// time while the busy layer animates, else 0.
Item {
    id: layer

    required property PemmoHeroState hero
    property real t: 0
    property bool bare: true
    readonly property PemmoBrain brain: layer.hero.brain
    readonly property real size: layer.hero.size
    readonly property bool animating: layer.hero.busyAnimating
    readonly property real breath: layer.animating ? Math.sin(layer.t * 5.2) * 0.03 : 0
    readonly property real sweep: layer.animating && layer.hero.prop === "broom" ? Math.sin(layer.t * 9) * 16 : 0
    readonly property real sit: layer.brain.sitting ? 0.07 : 0
    readonly property size drag: layer.brain.dragOffset
    // Where the eyes look: nowhere while dozing or without motion, else
    // where the brain says, else at the pointer.
    readonly property point gaze: layer.gazeNow()
    // The figure's frame, for the hover zones and the eyes.
    readonly property Item frame: figureFrame

    width: size
    height: size
    Accessible.ignored: true

    function gazeNow() {
        if (!layer.hero.gazeFollows)
            return Qt.point(0, 0)
        const override = layer.brain.lookOverride
        if (override !== undefined && override !== null)
            return Qt.point(override.width, override.height)
        if (PemmoGaze.point === undefined)
            return Qt.point(0, 0)
        const box = figureFrame.mapToItem(null, 0, 0, figureFrame.width, figureFrame.height)
        const offset = PemmoGaze.eyeOffset(box, layer.size * 1.6)
        return Qt.point(offset.width, offset.height)
    }

    // One turn every 4 s from the top, on the capacity gradient.
    Canvas {
        id: busyRing
        objectName: "heroBusyRing"
        visible: layer.hero.busy && !layer.bare
        anchors.fill: parent
        anchors.margins: layer.size * 0.06
        rotation: (layer.t % 4) * 90 - 90
        readonly property var stops: [Theme.palette.highlight, Theme.palette.accent, Theme.palette.soft]
        onStopsChanged: requestPaint()
        onWidthChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const line = Math.max(layer.size * 0.016, 3)
            const gradient = ctx.createLinearGradient(0, 0, width, 0)
            gradient.addColorStop(0, stops[0])
            gradient.addColorStop(0.5, stops[1])
            gradient.addColorStop(1, stops[2])
            ctx.strokeStyle = gradient
            ctx.lineWidth = line
            ctx.lineCap = "round"
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, width / 2 - line / 2, 0, 0.22 * Math.PI * 2, false)
            ctx.stroke()
        }
    }

    // The figure: moved by the drag and the hop, leaning, spun and scaled
    // about its bottom point.
    Item {
        id: figureFrame
        objectName: "heroFigureFrame"
        width: layer.size * 0.74
        height: width
        x: (layer.width - width) / 2 + layer.drag.width
        y: (layer.height - height) / 2 + layer.size * 0.02 - layer.size * layer.brain.hop + layer.drag.height

        PemmoShear {
            anchors.fill: parent
            lean: layer.brain.lean

            Item {
                id: posed
                anchors.fill: parent
                transform: [
                    Scale {
                        origin.x: posed.width / 2
                        origin.y: posed.height
                        xScale: 1 + layer.breath + layer.brain.squash + layer.sit - layer.hero.crowdX
                        yScale: 1 - layer.breath - layer.brain.squash - layer.sit + layer.hero.crowdY
                                - layer.hero.tiredness
                    },
                    Rotation {
                        origin.x: posed.width / 2
                        origin.y: posed.height / 2
                        angle: layer.brain.spin
                    }
                ]

                PemmoFigure {
                    id: figure
                    objectName: "heroFigure"
                    anchors.fill: parent
                    stage: layer.hero.stage
                    look: layer.brain.look
                    mood: layer.hero.shownMood
                    blink: layer.brain.blink
                    gaze: layer.gaze
                    // A new stage comes in from 0.6 of its size at the bottom,
                    // fading in; the first one is simply there.
                    property bool shown: false
                    transformOrigin: Item.Bottom
                    Component.onCompleted: shown = true
                    onStageChanged: {
                        if (shown && !MotionPolicy.reduced)
                            grow.restart()
                    }
                    ParallelAnimation {
                        id: grow
                        NumberAnimation { target: figure; property: "scale"; from: 0.6; to: 1; duration: 450; easing.type: Easing.OutBack }
                        NumberAnimation { target: figure; property: "opacity"; from: 0; to: 1; duration: 300 }
                    }
                }
            }
        }
    }

    PemmoPropView {
        objectName: "heroProp"
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: layer.drag.width
        anchors.verticalCenterOffset: layer.drag.height - layer.size * layer.brain.hop
        size: layer.size
        prop: layer.hero.prop
        facing: layer.brain.facing
        peeking: layer.brain.peeking
        sweep: layer.sweep
    }

    PemmoWaterGlass {
        objectName: "heroWater"
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: layer.size * 0.33 + layer.drag.width
        anchors.verticalCenterOffset: layer.size * 0.1 - layer.size * layer.brain.hop + layer.drag.height
        size: layer.size
        transformOrigin: Item.Bottom
        opacity: layer.brain.water ? 1 : 0
        scale: layer.brain.water ? 1 : 0.3
        visible: opacity > 0
        Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 220 } }
        Behavior on scale { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 260; easing.type: Easing.OutBack } }
    }

    PemmoSweat {
        objectName: "heroSweat"
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: layer.drag.width
        anchors.verticalCenterOffset: layer.drag.height - layer.size * layer.brain.hop
        visible: layer.hero.sweating
        size: layer.size
        drops: layer.hero.sweatDrops
        lower: layer.hero.sweatLower
    }
}
