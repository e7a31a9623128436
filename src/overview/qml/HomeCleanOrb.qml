import QtQuick
import Vesk.Design

// The Overview's big round button: a disc in the theme's colours with an icon
// and one or two lines, inside a ring that shows progress. It breathes three
// times when a clean becomes ready. Timelines run only while it is busy, the
// window is active and motion is allowed.
Item {
    id: orb
    // The look as HomeOrbLook describes it: kind, mainLine, secondLine,
    // icon, tint, spinning, arc, accessibleName.
    property var look: ({ kind: "start", mainLine: "", secondLine: "", icon: "magnifyingglass", tint: "clean", spinning: false, arc: 0, accessibleName: "" })
    property real size: 204
    signal activated()

    readonly property string kind: look.kind
    readonly property bool motion: !MotionPolicy.reduced
    readonly property bool sceneActive: Window.active
    readonly property color tint: look.tint === "orange" ? Colors.orange : Theme.palette[look.tint]
    readonly property real arc: look.arc
    // Whether the three breaths are playing (tests read it).
    readonly property bool breathing: breaths.running
    property real shownArc: arc
    Behavior on shownArc { enabled: orb.motion; NumberAnimation { duration: 400; easing.type: Easing.OutQuad } }
    property real breath: 0
    property bool hovering: mouse.containsMouse

    width: size
    height: size
    objectName: "homeCleanOrb"
    Accessible.role: Accessible.Button
    Accessible.name: look.accessibleName
    scale: (mouse.pressed ? 0.95 : 1) * (hovering && motion ? 1.025 : 1) * (1 + 0.035 * breath)
    Behavior on scale { enabled: orb.motion; SpringAnimation { spring: 3; damping: 0.35 } }

    onKindChanged: {
        ring.requestPaint()
        if (kind === "clean" && motion && sceneActive)
            breaths.restart()
    }
    SequentialAnimation {
        id: breaths
        loops: 3
        NumberAnimation { target: orb; property: "breath"; to: 1; duration: 900; easing.type: Easing.InOutQuad }
        NumberAnimation { target: orb; property: "breath"; to: 0; duration: 900; easing.type: Easing.InOutQuad }
    }

    onShownArcChanged: ring.requestPaint()
    onTintChanged: ring.requestPaint()

    Canvas {
        id: ring
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            const w = orb.size * 0.03
            const r = (orb.size - w) / 2
            const c = orb.size / 2
            ctx.reset()
            ctx.lineWidth = w
            ctx.strokeStyle = Colors.alpha(orb.tint, 0.16)
            ctx.lineCap = "butt"
            ctx.beginPath()
            ctx.arc(c, c, r, 0, 2 * Math.PI)
            ctx.stroke()
            ctx.lineCap = "round"
            if (orb.kind === "busy") {
                if (orb.look.spinning)
                    return
                ctx.strokeStyle = orb.tint
                ctx.beginPath()
                ctx.arc(c, c, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * orb.shownArc)
                ctx.stroke()
            } else if (orb.kind === "start") {
                ctx.strokeStyle = Colors.alpha(orb.tint, 0.35)
                ctx.setLineDash([1, 2.2 * w])
                ctx.beginPath()
                ctx.arc(c, c, r, 0, 2 * Math.PI)
                ctx.stroke()
            } else {
                ctx.strokeStyle = orb.tint
                ctx.beginPath()
                ctx.arc(c, c, r, 0, 2 * Math.PI)
                ctx.stroke()
            }
        }
    }
    // The spinner arc of a busy orb without progress: one turn per 1.4 s.
    Canvas {
        id: spinner
        anchors.fill: parent
        visible: orb.look.spinning
        onPaint: {
            const ctx = getContext("2d")
            const w = orb.size * 0.03
            ctx.reset()
            ctx.lineWidth = w
            ctx.lineCap = "round"
            ctx.strokeStyle = orb.tint
            ctx.beginPath()
            // From twelve o'clock: at rest the arc starts at the top.
            ctx.arc(orb.size / 2, orb.size / 2, (orb.size - w) / 2, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * 0.28)
            ctx.stroke()
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1400
            loops: Animation.Infinite
            running: spinner.visible && orb.motion && orb.sceneActive
        }
    }

    // The disc.
    Rectangle {
        id: disc
        anchors.fill: parent
        anchors.margins: orb.size * 0.085
        radius: width / 2
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: Colors.alpha(orb.tint, 0.78) }
            GradientStop { position: 1; color: orb.tint }
        }
        // The soft highlight near the top leading edge, fading out.
        Canvas {
            id: highlight
            anchors.fill: parent
            onPaint: {
                const ctx = getContext("2d")
                const cx = width * 0.3
                const cy = height * 0.22
                const glow = ctx.createRadialGradient(cx, cy, 0, cx, cy, orb.size * 0.5)
                glow.addColorStop(0, Qt.rgba(1, 1, 1, 0.32))
                glow.addColorStop(1, Qt.rgba(1, 1, 1, 0))
                ctx.reset()
                ctx.fillStyle = glow
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, width / 2, 0, 2 * Math.PI)
                ctx.fill()
            }
            onWidthChanged: requestPaint()
        }
        Column {
            anchors.centerIn: parent
            width: parent.width - orb.size * 0.16
            spacing: orb.size * 0.025
            Symbol {
                id: glyph
                anchors.horizontalCenter: parent.horizontalCenter
                name: orb.look.icon
                size: orb.size * 0.14 * TextScale.current
                color: "white"
                RotationAnimator on rotation {
                    from: 0
                    to: 360
                    duration: 1200
                    loops: Animation.Infinite
                    running: orb.kind === "busy" && orb.motion && orb.sceneActive
                    onRunningChanged: if (!running) glyph.rotation = 0
                }
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: orb.look.mainLine
                color: "white"
                font: Fonts.brand(orb.size * 0.11, Font.Bold)
                fontSizeMode: Text.HorizontalFit
                // It shrinks to 60 % of its size at the standard text size,
                // at every text size: a larger one never cuts the figure.
                minimumPixelSize: Math.max(1, Math.round(orb.size * 0.11 * 0.6))
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                visible: text.length > 0
                horizontalAlignment: Text.AlignHCenter
                text: orb.look.secondLine
                color: "white"
                opacity: 0.9
                font: Fonts.digits(orb.size * 0.065, Font.DemiBold)
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        // Only the round part answers.
        onClicked: mouse => {
            const dx = mouse.x - width / 2
            const dy = mouse.y - height / 2
            if (dx * dx + dy * dy <= width * width / 4)
                orb.activated()
        }
    }
}
