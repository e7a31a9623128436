import QtQuick
import QtQuick.Templates as T
import Vesk.Design

// A footer button of `PemmoDialog`: filled (a label that reads on the fill) when `fill` is set,
// a faint plate otherwise; squashes while pressed.
T.Button {
    id: button
    property color fill: "transparent"
    property real minimumWidth: 0
    readonly property bool filled: fill.a > 0

    font: Fonts.system(13, Font.DemiBold)
    leftPadding: 16
    rightPadding: 16
    topPadding: 9
    bottomPadding: 9
    implicitWidth: Math.max(minimumWidth + leftPadding + rightPadding, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: enabled ? 1 : 0.5
    focusPolicy: Qt.NoFocus

    transform: Scale {
        origin.x: button.width / 2
        origin.y: button.height / 2
        xScale: button.pressed ? 1.04 : 1
        yScale: button.pressed ? 0.92 : 1
        Behavior on xScale { enabled: !MotionPolicy.reduced; NumberAnimation { duration: button.pressed ? Motion.pressDuration : Motion.releaseDuration; easing.type: button.pressed ? Motion.pressEasing : Motion.releaseEasing; easing.amplitude: Motion.releaseAmplitude; easing.period: Motion.releasePeriod } }
        Behavior on yScale { enabled: !MotionPolicy.reduced; NumberAnimation { duration: button.pressed ? Motion.pressDuration : Motion.releaseDuration; easing.type: button.pressed ? Motion.pressEasing : Motion.releaseEasing; easing.amplitude: Motion.releaseAmplitude; easing.period: Motion.releasePeriod } }
    }

    contentItem: Text {
        textFormat: Text.PlainText
        text: button.text
        font: button.font
        color: button.filled ? Theme.textOn(button.fill) : Colors.primary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Item {
        SoftShadow {
            anchors.fill: parent
            anchors.margins: -blur
            visible: button.filled
            radius: 11
            blur: 6
            offsetY: 2
            color: Colors.alpha(button.fill, 0.25)
        }
        Rectangle {
            anchors.fill: parent
            radius: 11
            color: button.filled ? button.fill : Colors.alpha(Colors.base, 0.07)
            opacity: button.pressed ? 0.8 : 1
        }
    }
}
