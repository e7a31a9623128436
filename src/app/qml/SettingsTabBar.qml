pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.App

// The settings tabs on one capsule: symbol and title per tab, the chosen
// one white on an accent capsule that slides over from the previous tab.
Flickable {
    id: bar
    property string selected
    signal picked(string raw)

    implicitHeight: capsule.height
    // When the tabs do not fit at their natural padding they draw closer
    // together rather than hide the last tab.
    readonly property real padding: Math.max(7, Math.min(13, 13 - (naturalWidth - width) / (2 * SettingsTabs.all.length)))
    readonly property real naturalWidth: labelsWidth + 26 * SettingsTabs.all.length + 4 * (SettingsTabs.all.length - 1) + 8
    property real labelsWidth: 0
    contentWidth: capsule.width
    contentHeight: capsule.height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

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
        id: capsule
        width: row.width + 8
        height: row.height + 8
        radius: height / 2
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
            x: current ? row.x + current.x : 0
            y: row.y
            width: current ? current.width : 0
            height: 32
            radius: 16
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.lighter(Theme.palette.accent, 1.12) }
                GradientStop { position: 1; color: Theme.palette.accent }
            }
            Behavior on x { enabled: !MotionPolicy.reduced; SpringAnimation { spring: 5; damping: 0.45; epsilon: 0.25 } }
            Behavior on width { enabled: !MotionPolicy.reduced; SpringAnimation { spring: 5; damping: 0.45; epsilon: 0.25 } }
        }

        Row {
            id: row
            x: 4
            y: 4
            spacing: 4
            Repeater {
                id: repeater
                model: SettingsTabs.all
                delegate: AbstractButton {
                    id: tabButton
                    required property string modelData
                    readonly property bool chosen: modelData === bar.selected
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
                            color: tabButton.chosen ? "white" : Colors.alpha(Colors.primary, 0.7)
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: SettingsTabs.title(tabButton.modelData)
                            font: Fonts.brand(13.5, tabButton.chosen ? Font.Bold : Font.Normal)
                            color: tabButton.chosen ? "white" : Colors.alpha(Colors.primary, 0.7)
                        }
                    }
                }
            }
        }
    }
}
