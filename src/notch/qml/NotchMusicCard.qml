import QtQuick
import Qt5Compat.GraphicalEffects
import Vesk.Design
import Vesk.Mascot
import Vesk.Notch

// The home page's music card: while nothing plays the mascot, the greeting
// and where the music will show; with a track its artwork, title, artist and
// the transport buttons. A click opens the music page.
Rectangle {
    id: card

    property int tick: 0

    signal clicked

    objectName: "notchMusicCard"
    radius: 16
    color: Qt.rgba(1, 0.945, 0.863, 0.075)
    clip: true
    Accessible.role: Accessible.Button
    Accessible.name: NotchMedia.hasTrack ? NotchMedia.title : greeting.text

    MouseArea {
        anchors.fill: parent
        onClicked: card.clicked()
    }

    // The artwork's tint, blurred behind the track.
    Item {
        visible: NotchMedia.hasTrack
        x: -40 - 40
        anchors.verticalCenter: parent.verticalCenter
        width: 240
        height: 240
        layer.enabled: visible
        layer.effect: FastBlur {
            radius: 40
        }
        Rectangle {
            anchors.centerIn: parent
            width: 160
            height: 160
            radius: 80
            color: Qt.rgba(NotchMedia.artworkTint.r, NotchMedia.artworkTint.g, NotchMedia.artworkTint.b, 0.22)
        }
    }

    Row {
        objectName: "notchMusicTrack"
        visible: NotchMedia.hasTrack
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        NotchAlbumArtwork {
            anchors.verticalCenter: parent.verticalCenter
            size: 74
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: card.width - 74 - 12 - 24
            spacing: 4
            Text {
                textFormat: Text.PlainText
                objectName: "notchMusicCardTitle"
                width: parent.width
                text: NotchMedia.title
                elide: Text.ElideRight
                font.pointSize: 14
                font.weight: Font.DemiBold
                color: "white"
            }
            Text {
                textFormat: Text.PlainText
                objectName: "notchMusicCardArtist"
                width: parent.width
                text: NotchMedia.artist
                elide: Text.ElideRight
                font.pointSize: 11
                color: Qt.rgba(1, 1, 1, 0.6)
            }
            Row {
                topPadding: 2
                spacing: 14
                Repeater {
                    model: [
                        { "command": "previous", "symbol": "backward.fill", "name": Lang.pick("上一首", "Previous") },
                        { "command": "playPause", "symbol": NotchMedia.playing ? "pause.fill" : "play.fill",
                          "name": NotchMedia.playing ? Lang.pick("暂停", "Pause") : Lang.pick("播放", "Play") },
                        { "command": "next", "symbol": "forward.fill", "name": Lang.pick("下一首", "Next") }
                    ]
                    delegate: NotchButton {
                        id: transport
                        required property var modelData
                        readonly property bool primary: modelData.command === "playPause"
                        width: primary ? 26 : 20
                        height: 24
                        enabled: !NotchMedia.sending
                        opacity: enabled ? 1 : 0.45
                        help: modelData.name
                        onClicked: NotchMedia.perform(transport.modelData.command)
                        Symbol {
                            anchors.centerIn: parent
                            name: transport.modelData.symbol
                            size: transport.primary ? 16 : 12
                            color: "white"
                        }
                    }
                }
            }
        }
    }

    Row {
        visible: !NotchMedia.hasTrack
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
                textFormat: Text.PlainText
                objectName: "notchGreeting"
                width: parent.width
                text: NotchHomeRules.greeting(card.tick)
                elide: Text.ElideRight
                font.pointSize: 16
                font.weight: Font.DemiBold
                color: "white"
            }
            Text {
                textFormat: Text.PlainText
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
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("音乐", "Music")
                    font.pointSize: 10
                    font.weight: Font.Medium
                    color: Theme.paletteOf("cocoa").highlight
                }
            }
        }
    }
}
