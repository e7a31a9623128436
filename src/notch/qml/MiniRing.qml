import QtQuick
import Vesk.Design
import Vesk.Notch

// A small ring gauge of one metric with its value in the middle and its
// caption below. The metric's fraction, value and tint come from the caller.
Column {
    id: ring

    property string metric: "cpu"
    property real fraction: 0
    property string valueText: "--"
    property string title: ""
    property color tint: Theme.palette.accent
    property real size: 56

    spacing: 5

    Item {
        width: ring.size
        height: ring.size
        NotchArc {
            anchors.fill: parent
            lineWidth: 5
            fraction: ring.fraction
            trackColor: Qt.rgba(1, 1, 1, 0.12)
            color: ring.tint
        }
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            width: parent.width - 12
            horizontalAlignment: Text.AlignHCenter
            text: ring.valueText
            font.pointSize: ring.metric === "disk" ? 9 : 12
            font.bold: true
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: font.pointSize * 0.6
            color: "white"
        }
    }
    Text {
        textFormat: Text.PlainText
        anchors.horizontalCenter: parent.horizontalCenter
        text: ring.metric === "disk" ? Lang.pick("可用", "Free") : ring.title
        font.pointSize: 10
        font.weight: Font.Medium
        color: Qt.rgba(1, 1, 1, 0.55)
    }
}
