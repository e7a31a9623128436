import QtQuick
import Vesk.Design
import Vesk.Monitor

// The model, chip, memory and system on one card; a placeholder shape until
// the facts are in.
GlassCard {
    id: card
    required property MachineInfoPage model
    readonly property var hero: card.model.hero
    padding: 22
    radius: 16
    tint: Qt.rgba(Colors.blue.r, Colors.blue.g, Colors.blue.b, 0.10)

    Row {
        width: parent.width
        spacing: 20
        CardSurface {
            width: 96
            height: 96
            radius: 26
            Symbol {
                anchors.centerIn: parent
                name: card.hero.laptop ? "laptopcomputer" : "desktopcomputer"
                size: 56
                color: Colors.blue
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 116
            spacing: 5
            Text {
                textFormat: Text.PlainText
                objectName: "machineTitle"
                width: parent.width
                text: card.model.loaded ? card.hero.title : ""
                font: Fonts.system(26, Font.Bold)
                color: Colors.primary
                elide: Text.ElideRight
                Rectangle {
                    visible: !card.model.loaded
                    width: 220
                    height: 26
                    radius: 6
                    color: Colors.quaternary
                }
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: card.model.loaded ? card.hero.detail : ""
                font: Fonts.scaledSystem13Regular
                color: Colors.secondary
                wrapMode: Text.Wrap
                Rectangle {
                    visible: !card.model.loaded
                    width: 320
                    height: 14
                    radius: 4
                    color: Colors.quaternary
                }
            }
        }
    }
}
