pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Widgets

// The processor's last two minutes: user plus system time as a smooth line
// (centripetal Catmull–Rom) over a fading area, the scale from 0 to the
// chart's top, and the network rates above it. Redrawn without animation.
Rectangle {
    id: card
    required property WidgetLook look
    required property WidgetLiveState live
    readonly property color tint: card.look.accent(Theme.palette.accent)

    radius: 12
    color: Qt.rgba(card.look.primary.r, card.look.primary.g, card.look.primary.b, card.look.muted ? 0.1 : 0.05)

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Text {
                textFormat: Text.PlainText
                text: Lang.pick("CPU · 最近 2 分钟", "CPU · last 2 min")
                color: card.look.soft
                font.pixelSize: card.look.pt(10)
                font.weight: Font.Medium
            }
            Item {
                Layout.fillWidth: true
            }
            Repeater {
                model: [{
                        "symbol": "arrow.down",
                        "text": card.live.downText
                    }, {
                        "symbol": "arrow.up",
                        "text": card.live.upText
                    }]
                delegate: Row {
                    required property var modelData
                    spacing: 2
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: parent.modelData.symbol
                        size: card.look.pt(9)
                        color: card.look.soft
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: parent.modelData.text
                        color: card.look.soft
                        font.pixelSize: card.look.pt(10)
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
        Canvas {
            id: chart
            objectName: "cpuChart"
            Layout.fillWidth: true
            Layout.fillHeight: true
            readonly property var points: card.live.chartPoints
            readonly property real scaleTop: card.live.chartTop
            readonly property color tint: card.tint
            onPointsChanged: requestPaint()
            onScaleTopChanged: requestPaint()
            // A new look (muted or full colour) draws the line in its colour now,
            // not at the next sample.
            onTintChanged: requestPaint()
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()

            // The Bézier handles of the centripetal (0.5) Catmull–Rom curve
            // from p1 to p2.
            function handles(p0, p1, p2, p3) {
                const d = (a, b) => Math.pow(Math.hypot(b.x - a.x, b.y - a.y), 0.5);
                const d1 = d(p0, p1), d2 = d(p1, p2), d3 = d(p2, p3);
                const c1 = d1 < 1e-6 ? p1 : {
                    "x": (d1 * d1 * p2.x - d2 * d2 * p0.x + (2 * d1 * d1 + 3 * d1 * d2 + d2 * d2) * p1.x) / (3 * d1 * (d1 + d2)),
                    "y": (d1 * d1 * p2.y - d2 * d2 * p0.y + (2 * d1 * d1 + 3 * d1 * d2 + d2 * d2) * p1.y) / (3 * d1 * (d1 + d2))
                };
                const c2 = d3 < 1e-6 ? p2 : {
                    "x": (d3 * d3 * p1.x - d2 * d2 * p3.x + (2 * d3 * d3 + 3 * d3 * d2 + d2 * d2) * p2.x) / (3 * d3 * (d3 + d2)),
                    "y": (d3 * d3 * p1.y - d2 * d2 * p3.y + (2 * d3 * d3 + 3 * d3 * d2 + d2 * d2) * p2.y) / (3 * d3 * (d3 + d2))
                };
                return [c1, c2];
            }
            function trace(ctx, pts) {
                ctx.moveTo(pts[0].x, pts[0].y);
                for (let i = 0; i + 1 < pts.length; ++i) {
                    const h = handles(pts[Math.max(0, i - 1)], pts[i], pts[i + 1], pts[Math.min(pts.length - 1, i + 2)]);
                    ctx.bezierCurveTo(h[0].x, h[0].y, h[1].x, h[1].y, pts[i + 1].x, pts[i + 1].y);
                }
            }
            onPaint: {
                const ctx = getContext("2d");
                ctx.reset();
                if (points.length === 0 || width <= 0 || height <= 0)
                    return;
                const pts = points.map(p => ({
                            "x": p.x * width,
                            "y": height - Math.min(p.y, scaleTop) / scaleTop * height
                        }));
                const tint = card.tint;
                const fill = ctx.createLinearGradient(0, 0, 0, height);
                fill.addColorStop(0, Qt.rgba(tint.r, tint.g, tint.b, 0.45));
                fill.addColorStop(1, Qt.rgba(tint.r, tint.g, tint.b, 0.04));
                ctx.beginPath();
                trace(ctx, pts);
                ctx.lineTo(pts[pts.length - 1].x, height);
                ctx.lineTo(pts[0].x, height);
                ctx.closePath();
                ctx.fillStyle = fill;
                ctx.fill();
                ctx.beginPath();
                trace(ctx, pts);
                ctx.strokeStyle = tint;
                ctx.lineWidth = 1.5;
                ctx.lineCap = "round";
                ctx.lineJoin = "miter";
                ctx.miterLimit = 10;
                ctx.stroke();
            }
        }
    }
}
