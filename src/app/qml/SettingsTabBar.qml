pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App

// The settings tabs on one capsule: symbol and title per tab, the chosen
// one on an accent capsule that slides over from the previous tab. When the
// tabs do not fit on one line (a narrow window, large text) they first draw
// closer together, then wrap onto further lines, so every tab stays in view
// and can be clicked at every text size.
Item {
    id: bar
    property string selected
    signal picked(string raw)

    implicitHeight: plate.height
    readonly property int count: SettingsTabs.all.length
    // The tabs at their natural padding, side by side.
    readonly property real naturalWidth: labelsWidth + 26 * count + 4 * (count - 1) + 8
    // Between 7 and 13 pt of padding: as much as one line allows.
    readonly property real padding: Math.max(7, Math.min(13, 13 - (naturalWidth - width) / (2 * count)))
    readonly property bool wraps: flow.height > 40
    property real labelsWidth: 0

    function measure() {
        let sum = 0
        for (let i = 0; i < repeater.count; ++i) {
            const item = repeater.itemAt(i) as AbstractButton
            if (item)
                sum += item.implicitContentWidth
        }
        labelsWidth = sum
    }

    Rectangle {
        id: plate
        objectName: "settingsTabPlate"
        // One line: as wide as its tabs; wrapped: the bar's full width.
        width: bar.wraps ? bar.width : Math.min(bar.width, flow.childrenRect.width + 8)
        height: flow.height + 8
        radius: bar.wraps ? 20 : height / 2
        color: Theme.palette.surface
        border.width: 0.5
        border.color: Colors.alpha(Colors.primary, 0.06)

        Rectangle {
            id: highlight
            readonly property Item current: {
                const i = SettingsTabs.all.indexOf(bar.selected)
                return i >= 0 && repeater.count > i ? repeater.itemAt(i) : null
            }
            visible: current !== null
            x: current ? flow.x + current.x : 0
            y: current ? flow.y + current.y : 0
            width: current ? current.width : 0
            height: 32
            radius: 16
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.lighter(Theme.palette.accent, 1.12) }
                GradientStop { position: 1; color: Theme.palette.accent }
            }
            Behavior on x { enabled: !MotionPolicy.reduced; SpringAnimation { spring: 5; damping: 0.45; epsilon: 0.25 } }
            Behavior on y { enabled: !MotionPolicy.reduced; SpringAnimation { spring: 5; damping: 0.45; epsilon: 0.25 } }
            Behavior on width { enabled: !MotionPolicy.reduced; SpringAnimation { spring: 5; damping: 0.45; epsilon: 0.25 } }
        }

        Flow {
            id: flow
            x: 4
            y: 4
            width: bar.width - 8
            spacing: 4

            Repeater {
                id: repeater
                model: SettingsTabs.all
                delegate: AbstractButton {
                    id: tabButton
                    required property string modelData
                    readonly property bool chosen: modelData === bar.selected
                    readonly property color ink: chosen ? Theme.palette.onAccent : Colors.alpha(Colors.primary, 0.7)
                    objectName: "settingsTabButton_" + modelData
                    height: 32
                    leftPadding: bar.padding
                    rightPadding: bar.padding
                    onImplicitContentWidthChanged: bar.measure()
                    Component.onCompleted: bar.measure()
                    focusPolicy: Qt.NoFocus
                    Accessible.role: Accessible.PageTab
                    Accessible.name: SettingsTabs.title(modelData)
                    Accessible.selected: chosen
                    onClicked: bar.picked(modelData)
                    background: Item {}
                    contentItem: Row {
                        spacing: 6
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: SettingsTabs.symbol(tabButton.modelData)
                            size: 12 * TextScale.current
                            color: tabButton.ink
                        }
                        SteadyLabel {
                            anchors.verticalCenter: parent.verticalCenter
                            text: SettingsTabs.title(tabButton.modelData)
                            font: Fonts.brand(13.5)
                            heavyFont: Fonts.brand(13.5, Font.Bold)
                            heavy: tabButton.chosen
                            color: tabButton.ink
                        }
                    }
                }
            }
        }
    }
}
