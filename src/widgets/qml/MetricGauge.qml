import QtQuick
import Vesk.Design
import Vesk.Widgets

// One metric as a ring: drawn 58 points across and scaled to `size`, its
// value in the middle (fixed at 0.27 × size, not text-scaled), its caption
// below. The ring takes the metric's warning colour, else the accent
// through the accent rule.
Column {
    id: gauge
    objectName: "metricGauge"
    required property WidgetLook look
    required property var reading
    property real size: 42
    // The value's text size: fixed, whatever the text scale.
    readonly property real valueSize: gauge.size * 0.27
    readonly property color tint: gauge.reading.warning !== "" ? gauge.reading.warning
                                                               : gauge.look.accent(Theme.palette.accent)
    spacing: 4

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: gauge.size
        height: gauge.size
        Item {
            width: 58
            height: 58
            anchors.centerIn: parent
            scale: gauge.size / 58
            Canvas {
                id: ring
                anchors.fill: parent
                readonly property real fraction: Math.max(0, Math.min(1, gauge.reading.fraction))
                readonly property color tint: gauge.tint
                onFractionChanged: requestPaint()
                onTintChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d");
                    ctx.reset();
                    const w = 6;
                    const r = width / 2 - w / 2;
                    ctx.lineWidth = w;
                    ctx.lineCap = "round";
                    ctx.strokeStyle = Qt.rgba(ring.tint.r, ring.tint.g, ring.tint.b, 0.25);
                    ctx.beginPath();
                    ctx.arc(width / 2, height / 2, r, 0, Math.PI * 2, false);
                    ctx.stroke();
                    if (ring.fraction > 0) {
                        ctx.strokeStyle = ring.tint;
                        ctx.beginPath();
                        ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + ring.fraction * Math.PI * 2,
                                false);
                        ctx.stroke();
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "gaugeValue"
                anchors.centerIn: parent
                width: 44
                horizontalAlignment: Text.AlignHCenter
                text: gauge.reading.valueText
                color: gauge.look.primary
                font.pixelSize: gauge.valueSize
                font.weight: Font.DemiBold
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.max(1, Math.floor(gauge.valueSize * 0.6))
            }
        }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "gaugeCaption"
        anchors.horizontalCenter: parent.horizontalCenter
        text: gauge.reading.caption
        color: gauge.look.soft
        font.pixelSize: gauge.look.pt(10)
        font.weight: Font.Medium
    }
}
