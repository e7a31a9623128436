pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design
import Vesk.Storage

// The summary card of the System Data page: what was found, how much of it is
// safe to clean (with the way there), the tier bar and its legend.
GlassCard {
    id: card
    required property SystemDataModel model
    // Tier key to colour; a key it lacks draws gray.
    required property var tierColors
    signal cleanUp()

    readonly property var summary: model.summary
    readonly property var tiers: model.tiers
    readonly property real tierSum: Math.max(tiers.reduce((sum, tier) => sum + tier.bytes, 0), 1)

    padding: 20
    radius: 16
    objectName: "systemDataSummary"

    Column {
        width: card.width - 2 * card.padding
        spacing: 14

        Item {
            width: parent.width
            height: Math.max(texts.height, cleanUpButton.height)
            Column {
                id: texts
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Text {
                    textFormat: Text.PlainText
                    text: card.summary.headline
                    font: Fonts.digits(28, Font.Bold)
                    color: Colors.primary
                }
                Text {
                    textFormat: Text.PlainText
                    text: card.summary.detail
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                }
            }
            VeskButton {
                id: cleanUpButton
                objectName: "cleanUpButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: card.summary.showCleanUp
                prominent: true
                text: Lang.pick("去清理", "Clean Up")
                font: Fonts.system(14)
                onClicked: card.cleanUp()
            }
        }

        Row {
            id: bar
            objectName: "tierBar"
            width: parent.width
            height: 12
            spacing: 3
            Repeater {
                model: card.tiers
                delegate: Rectangle {
                    required property var modelData
                    visible: modelData.bytes >= 1
                    width: card.model.barWidth(modelData.bytes, card.tierSum, bar.width)
                    height: 12
                    radius: 4
                    color: card.tierColors[modelData.key] || "#8e8e93"
                }
            }
        }

        Flow {
            width: parent.width
            spacing: 18
            Repeater {
                model: card.tiers
                delegate: Row {
                    required property var modelData
                    spacing: 6
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: card.tierColors[parent.modelData.key] || "#8e8e93"
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: parent.modelData.title
                        font: Fonts.scaledSystem10_5
                        color: Colors.secondary
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: parent.modelData.sizeText
                        font: Fonts.digits(10.5)
                        color: Colors.primary
                    }
                }
            }
        }
    }
}
