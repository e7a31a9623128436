import QtQuick
import Vesk.Design
import Vesk.Notch

// The hover preview's now-playing row: artwork, title and artist, and at
// the far end a play/pause button.
Item {
    id: row

    height: 44

    NotchAlbumArtwork {
        id: artwork
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        size: 44
    }
    Column {
        anchors.left: artwork.right
        anchors.leftMargin: 12
        anchors.right: playPause.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            textFormat: Text.PlainText
            objectName: "previewTitle"
            width: parent.width
            text: NotchMedia.title
            elide: Text.ElideRight
            font.pointSize: 13
            font.weight: Font.DemiBold
            color: "white"
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: NotchMedia.artist
            elide: Text.ElideRight
            font.pointSize: 11
            color: Qt.rgba(1, 1, 1, 0.5)
        }
    }
    NotchButton {
        id: playPause
        objectName: "previewPlayPause"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        enabled: !NotchMedia.sending
        help: NotchMedia.playing ? Lang.pick("暂停", "Pause") : Lang.pick("播放", "Play")
        onClicked: NotchMedia.perform("playPause")
        Symbol {
            anchors.centerIn: parent
            name: NotchMedia.playing ? "pause.fill" : "play.fill"
            size: 16
            color: "white"
        }
    }
}
