pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design
import Vesk.Monitor

// One disk: its name and facts with the verdict badge, its wear and figures
// from its own health log (or what the system says without one), and its
// speed row.
GlassCard {
    id: cardView
    required property DiskHealthPage page
    required property var card
    objectName: "diskCard_" + cardView.card.bsd
    padding: 18
    radius: 16

    readonly property int columns: Math.max(1, Math.floor((body.width + 12) / (150 + 12)))

    Column {
        id: body
        width: cardView.width - 2 * cardView.padding
        spacing: 14

        Item {
            width: body.width
            height: Math.max(badge.height, titles.implicitHeight, 40)
            IconBadge {
                id: badge
                anchors.verticalCenter: parent.verticalCenter
                symbol: cardView.card.symbol
                color: Theme.palette.space
                size: 40
            }
            Column {
                id: titles
                anchors.left: badge.right
                anchors.leftMargin: 12
                anchors.right: level.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: cardView.card.title
                    font: Fonts.brand(14, Font.Bold)
                    color: Colors.primary
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: cardView.card.detail
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            DiskLevelBadge {
                id: level
                objectName: "diskLevel_" + cardView.card.bsd
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                level: cardView.card.level
                text: cardView.card.badge
            }
        }

        Text {
            textFormat: Text.PlainText
            width: body.width
            visible: !cardView.card.hasLog
            text: cardView.card.noDetails || ""
            font: Fonts.scaledSystem12
            color: Colors.secondary
            wrapMode: Text.Wrap
        }

        Column {
            width: body.width
            visible: cardView.card.hasLog
            spacing: 12

            Column {
                width: parent.width
                spacing: 6
                Item {
                    width: parent.width
                    height: remaining.implicitHeight
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: Lang.pick("额定磨损余量", "Rated Wear Left")
                        font: Fonts.scaledSystem11
                        color: Colors.primary
                    }
                    Text {
                        id: remaining
                        textFormat: Text.PlainText
                        objectName: "diskWear_" + cardView.card.bsd
                        anchors.right: parent.right
                        text: cardView.card.remainingText || ""
                        font: Fonts.digits(15, Font.DemiBold)
                        color: Colors.primary
                    }
                }
                DiskMeter {
                    width: parent.width
                    value: (cardView.card.remaining || 0) / 100
                    tint: ({ green: Colors.green, orange: Colors.orange })[cardView.card.wearTone] || Colors.red
                }
            }

            Grid {
                id: figures
                width: parent.width
                columns: cardView.columns
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: cardView.card.figures || []
                    Column {
                        id: cell
                        required property var modelData
                        width: (figures.width - (figures.columns - 1) * 12) / figures.columns
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: cell.modelData.title
                            font: Fonts.scaledSystem10_5
                            color: Colors.secondary
                            elide: Text.ElideRight
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width
                            text: cell.modelData.value
                            font: Fonts.digits(13, Font.Medium)
                            color: cell.modelData.alert ? Colors.red : Colors.primary
                            elide: Text.ElideRight
                        }
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "diskVerdict_" + cardView.card.bsd
                width: parent.width
                text: cardView.card.verdict || ""
                font: Fonts.scaledSystem12
                color: Colors.secondary
                wrapMode: Text.Wrap
            }
        }

        Rectangle {
            width: body.width
            height: 1
            color: Colors.alpha(Colors.primary, 0.08)
        }

        DiskSpeedRow {
            width: body.width
            page: cardView.page
            card: cardView.card
        }
    }
}
