import QtQuick

// A figure and its unit on one baseline, the unit smaller and softer; the
// pair shrinks to 0.6 before it truncates.
Item {
    id: big
    required property WidgetLook look
    property string number
    property string unit
    property real size: 34
    property real unitSize: size * 0.42
    property color color: big.look.primary
    property color unitColor: big.look.soft
    readonly property real natural: numberMetrics.advanceWidth + 2 + unitMetrics.advanceWidth
    readonly property real shrink: big.natural > big.width && big.width > 0 ? Math.max(0.6, big.width / big.natural) : 1

    implicitWidth: natural
    implicitHeight: numberText.implicitHeight
    width: parent ? parent.width : implicitWidth

    // The pair's width at full size, what the shrink is judged on.
    TextMetrics {
        id: numberMetrics
        text: big.number
        font.pixelSize: big.look.pt(big.size)
        font.weight: Font.DemiBold
    }
    TextMetrics {
        id: unitMetrics
        text: big.unit
        font.pixelSize: big.look.pt(big.unitSize)
        font.weight: Font.DemiBold
    }
    Text {
        id: numberText
        textFormat: Text.PlainText
        objectName: "bigNumber"
        text: big.number
        color: big.color
        font.pixelSize: big.look.pt(big.size) * big.shrink
        font.weight: Font.DemiBold
    }
    Text {
        id: unitText
        textFormat: Text.PlainText
        objectName: "bigNumberUnit"
        x: numberText.implicitWidth + 2
        anchors.baseline: numberText.baseline
        width: Math.max(0, big.width - x)
        elide: Text.ElideRight
        text: big.unit
        color: big.unitColor
        font.pixelSize: big.look.pt(big.unitSize) * big.shrink
        font.weight: Font.DemiBold
    }
}
