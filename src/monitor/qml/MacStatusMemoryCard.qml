import QtQuick
import Vesk.Design

// The memory card: the pressure with its advice, the memory line, and the
// space the program has freed with a way to its history.
// `card` holds { level, label, advice, line, freed }.
GlassCard {
    id: memory
    property var card: ({})
    signal openHistory()
    padding: 16
    radius: 16

    Column {
        width: parent.width
        spacing: 10
        Item {
            width: parent.width
            height: heading.height
            Row {
                id: heading
                spacing: 6
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "memorychip"
                    size: 14
                    color: Colors.primary
                }
                Text {
                    text: Lang.pick("内存压力", "Memory Pressure")
                    font: Fonts.brand(14, Font.Bold)
                    color: Colors.primary
                }
            }
            Text {
                objectName: "pressureLabel"
                anchors.right: parent.right
                text: memory.card.label || ""
                font: Fonts.brand(14, Font.Bold)
                color: memory.card.level === 2 ? Colors.destructiveFill : memory.card.level === 1 ? "orange" : "#34c759"
            }
        }
        Text {
            width: parent.width
            text: memory.card.advice || ""
            font: Fonts.scaledSystem12
            color: Colors.secondary
            wrapMode: Text.Wrap
        }
        Text {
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
            height: history.height
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: memory.card.freed || ""
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
            }
            Text {
                id: history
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
