import QtQuick
import Vesk.Design

// The memory card: the pressure with its advice, the memory line, and the
// space the program has freed with a way to its history.
// `card` holds { level, label, advice, line, freed }.
GlassCard {
    id: memory
    objectName: "memoryCard"
    property var card: ({})
    signal openHistory()
    padding: 16
    radius: 16
    // The width at which the title sits beside the pressure level and the
    // freed space beside the way to its history, at the current text size:
    // the page sets the card no narrower when it can.
    readonly property real neededWidth: Math.ceil(Math.max(headingSymbol.width + heading.spacing + headingText.implicitWidth + 12
                                                           + pressure.implicitWidth,
                                                           freed.implicitWidth + 12 + history.implicitWidth))
                                        + 2 * padding

    Column {
        width: parent.width
        spacing: 10
        Item {
            width: parent.width
            height: heading.height
            Row {
                id: heading
                objectName: "memoryHeading"
                spacing: 6
                Symbol {
                    id: headingSymbol
                    anchors.verticalCenter: parent.verticalCenter
                    name: "memorychip"
                    size: 14
                    color: Colors.primary
                }
                Text {
                    id: headingText
                    textFormat: Text.PlainText
                    // Cut only when the card is narrower than it asks.
                    width: Math.max(0, Math.min(implicitWidth, heading.parent.width - pressure.width - 12 - x))
                    elide: Text.ElideRight
                    text: Lang.pick("内存压力", "Memory Pressure")
                    font: Fonts.brand(14, Font.Bold)
                    color: Colors.primary
                }
            }
            Text {
                id: pressure
                textFormat: Text.PlainText
                objectName: "pressureLabel"
                anchors.right: parent.right
                text: memory.card.label || ""
                font: Fonts.brand(14, Font.Bold)
                color: memory.card.level === 2 ? Colors.destructiveFill : memory.card.level === 1 ? "orange" : "#34c759"
            }
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: memory.card.advice || ""
            font: Fonts.scaledSystem12
            color: Colors.secondary
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            objectName: "memoryLine"
            width: parent.width
            text: memory.card.line || ""
            font: Fonts.scaledSystem10_5
            color: Colors.secondary
            wrapMode: Text.Wrap
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Colors.alpha(Colors.base, 0.08)
        }
        Item {
            width: parent.width
            height: Math.max(freed.height, history.height)
            Text {
                id: freed
                textFormat: Text.PlainText
                objectName: "memoryFreed"
                anchors.verticalCenter: parent.verticalCenter
                // Onto a second line rather than under "History".
                width: Math.min(implicitWidth, parent.width - history.width - 12)
                wrapMode: Text.Wrap
                text: memory.card.freed || ""
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
            }
            Text {
                id: history
                textFormat: Text.PlainText
                objectName: "memoryHistory"
                anchors.right: parent.right
                text: Lang.pick("查看记录", "History")
                font: Fonts.scaledSystem10_5
                color: Theme.palette.accent
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: memory.openHistory()
                }
            }
        }
    }
}
