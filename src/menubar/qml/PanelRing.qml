import QtQuick
import Vesk.Design

// One figure of the status panel: a simple ring filled to its fraction,
// the value inside and the title under it.
Item {
    id: ring
    required property string title
    required property string value
    required property real fraction
    implicitWidth: 70
    implicitHeight: 50 + 18

    Canvas {
        id: canvas
        width: 50
        height: 50
        anchors.horizontalCenter: parent.horizontalCenter
        property real fraction: Math.max(0, Math.min(1, ring.fraction))
        property color track: Colors.alpha(Colors.primary, 0.08)
        property color fill: Theme.palette.accent
        onFractionChanged: requestPaint()
        onTrackChanged: requestPaint()
        onFillChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            ctx.lineWidth = 5;
            ctx.lineCap = "round";
            ctx.strokeStyle = track;
            ctx.beginPath();
            ctx.arc(25, 25, 21, 0, 2 * Math.PI);
            ctx.stroke();
            if (fraction > 0) {
                ctx.strokeStyle = fill;
                ctx.beginPath();
                ctx.arc(25, 25, 21, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * fraction);
                ctx.stroke();
            }
        }
    }
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: canvas
        text: ring.value
        font: Fonts.scaledSystem10_5
        color: Colors.primary
    }
    Text {
        textFormat: Text.PlainText
        anchors.top: canvas.bottom
        anchors.topMargin: 4
        anchors.horizontalCenter: parent.horizontalCenter
        text: ring.title
        font: Fonts.scaledSystem10_5
        color: Colors.secondary
    }
}
