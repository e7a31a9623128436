import QtQuick
import Vesk.Design
import Vesk.Mascot
import Vesk.Notch

// The music card while nothing plays: the mascot, the greeting and where the
// music will show. A click opens the music page.
Rectangle {
    id: card

    property int tick: 0

    signal clicked

    objectName: "notchGreetingCard"
    radius: 16
    color: Qt.rgba(1, 0.945, 0.863, 0.075)
    clip: true
    Accessible.role: Accessible.Button
    Accessible.name: greeting.text

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        PemmoMini {
            anchors.verticalCenter: parent.verticalCenter
            size: 64
            mood: "happy"
            showsBubble: false
            followsMouse: false
            requireActive: false
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: card.width - 64 - 12 - 24
            spacing: 4
            Text {
                id: greeting
                objectName: "notchGreeting"
                width: parent.width
                text: NotchHomeRules.greeting(card.tick)
                elide: Text.ElideRight
                font.pointSize: 16
                font.weight: Font.DemiBold
                color: "white"
            }
            Text {
                width: parent.width
                text: Lang.pick("播放音乐时会出现在这里", "Music you play shows up here")
                elide: Text.ElideRight
                font.pointSize: 11
                color: Qt.rgba(1, 1, 1, 0.55)
            }
            Row {
                topPadding: 2
                spacing: 4
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "music.note"
                    size: 10
                    color: Theme.paletteOf("cocoa").highlight
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("音乐", "Music")
                    font.pointSize: 10
                    font.weight: Font.Medium
                    color: Theme.paletteOf("cocoa").highlight
                }
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: card.clicked()
    }
}
