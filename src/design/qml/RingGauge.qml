import QtQuick
import Vesk.Design

// A ring of coloured segments over a faint track, clockwise from the top.
// `segments` holds { value, color } objects, values being shares of a full
// turn. The segments grow to their length when the gauge first appears.
Item {
    id: gauge
    property var segments: []
    property real lineWidth: 10
    property real appear: MotionPolicy.reduced ? 1 : 0

    implicitWidth: 120
    implicitHeight: 120

    Component.onCompleted: {
        if (!MotionPolicy.reduced)
            grow.start()
    }
    NumberAnimation {
        id: grow
        target: gauge
        property: "appear"
        to: 1
        duration: 600
        easing.type: Easing.OutCubic
    }
    onAppearChanged: ring.requestPaint()
    onSegmentsChanged: ring.requestPaint()
    onLineWidthChanged: ring.requestPaint()

    Canvas {
        id: ring
        anchors.fill: parent
        readonly property color track: Colors.quaternary
        onTrackChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const w = gauge.lineWidth
            const r = Math.min(width, height) / 2 - w / 2
            const cx = width / 2
            const cy = height / 2
            ctx.lineWidth = w
            ctx.lineCap = "butt"
            ctx.strokeStyle = track
            ctx.beginPath()
            ctx.arc(cx, cy, r, 0, Math.PI * 2, false)
            ctx.stroke()
            let start = 0
            for (let i = 0; i < gauge.segments.length; ++i) {
                const segment = gauge.segments[i]
                const value = Math.max(0, segment.value)
                const end = start + value * gauge.appear
                if (end > start) {
                    const from = -Math.PI / 2 + start * Math.PI * 2
                    const to = -Math.PI / 2 + end * Math.PI * 2
                    const c = Qt.color(segment.color)
                    const shade = ctx.createLinearGradient(cx, cy - r, cx, cy + r)
                    shade.addColorStop(0, Qt.lighter(c, 1.12))
                    shade.addColorStop(1, c)
                    ctx.strokeStyle = shade
                    ctx.lineCap = "round"
                    ctx.beginPath()
                    ctx.arc(cx, cy, r, from, to, false)
                    ctx.stroke()
                }
                start += value
            }
        }
    }
}
