import QtQuick
import QtQuick.Templates as T
import Vesk.Design

// The application's button. Plain: a bordered, rounded button in the label
// colour. Prominent: a solid fill in the theme's accent (or the destructive
// red) with a soft shadow and a label that reads on it, squashing while pressed. Every tap on an enabled
// button squashes it briefly (unless motion is reduced).
T.Button {
    id: button
    property bool prominent: false
    property bool destructive: false
    property string symbol
    // A spinner takes the symbol's place while busy.
    property bool busy: false
    property color labelColor: prominent ? (destructive ? Theme.textOn(Colors.destructiveFill) : Theme.palette.onAccent) : Colors.primary
    property int taps: 0

    readonly property color fillColor: destructive ? Colors.destructiveFill : Theme.palette.accent

    font: Fonts.system(13)
    leftPadding: prominent ? 12 : 10
    rightPadding: prominent ? 12 : 10
    topPadding: prominent ? 8 : 5
    bottomPadding: prominent ? 8 : 5
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: prominent && !enabled ? 0.55 : (enabled ? 1 : 0.5)
    hoverEnabled: true
    // A button that shows only its symbol is named by its tooltip.
    Accessible.name: text.length > 0 ? text : T.ToolTip.text

    transform: [
        Scale {
            origin.x: button.width / 2
            origin.y: button.height / 2
            xScale: button.prominent && button.pressed ? 1.04 : 1
            yScale: button.prominent && button.pressed ? 0.9 : 1
            Behavior on xScale { enabled: !MotionPolicy.reduced; NumberAnimation { duration: button.pressed ? Motion.pressDuration : Motion.releaseDuration; easing.type: button.pressed ? Motion.pressEasing : Motion.releaseEasing; easing.amplitude: Motion.releaseAmplitude; easing.period: Motion.releasePeriod } }
            Behavior on yScale { enabled: !MotionPolicy.reduced; NumberAnimation { duration: button.pressed ? Motion.pressDuration : Motion.releaseDuration; easing.type: button.pressed ? Motion.pressEasing : Motion.releaseEasing; easing.amplitude: Motion.releaseAmplitude; easing.period: Motion.releasePeriod } }
        },
        JellyScale {
            id: jelly
            amount: 0.7
            origin.x: button.width / 2
            origin.y: button.height / 2
        }
    ]

    onClicked: {
        if (!enabled)
            return
        taps += 1
        jelly.bounce()
    }

    contentItem: Row {
        spacing: 6
        // Built only while busy: most buttons never are.
        Loader {
            anchors.verticalCenter: parent.verticalCenter
            active: button.busy
            visible: active
            // qmllint disable unqualified
            sourceComponent: Spinner {
                size: button.font.pixelSize
                color: button.labelColor
            }
            // qmllint enable unqualified
        }
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            visible: !button.busy && button.symbol.length > 0
            name: button.symbol
            color: button.labelColor
            size: button.font.pixelSize
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: button.font
            color: button.labelColor
        }
    }

    background: Item {
        Loader {
            anchors.fill: parent
            // The shadow's blur reaches past the button.
            anchors.margins: -6
            active: button.prominent
            // qmllint disable unqualified
            sourceComponent: SoftShadow {
                radius: 12
                blur: 6
                offsetY: 2
                color: Colors.alpha(button.fillColor, 0.22)
            }
            // qmllint enable unqualified
        }
        Rectangle {
            anchors.fill: parent
            visible: button.prominent
            radius: 12
            color: Colors.alpha(button.fillColor, button.pressed ? 0.8 : 1)
        }
        Rectangle {
            anchors.fill: parent
            visible: !button.prominent
            radius: 10
            color: button.pressed ? Colors.alpha(Colors.base, 0.14) : (button.hovered ? Colors.alpha(Colors.base, 0.1) : Colors.alpha(Colors.base, 0.07))
            border.width: 0.5
            border.color: Colors.alpha(Colors.base, 0.12)
        }
        FocusRing {
            shown: button.visualFocus
            shapeRadius: button.prominent ? 12 : 10
        }
    }
}
