import QtQuick
import Vesk.Design
import Vesk.Notch

// The hover preview's now-playing row: artwork, title and artist, and a
// play/pause button.
Row {
    id: row

    spacing: 12

    NotchAlbumArtwork {
        anchors.verticalCenter: parent.verticalCenter
        size: 44
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, 300)
        spacing: 4
        Text {
            objectName: "previewTitle"
            width: Math.min(implicitWidth, 300)
            text: NotchMedia.title
            elide: Text.ElideRight
            font.pointSize: 13
            font.weight: Font.DemiBold
            color: "white"
        }
        Text {
            width: Math.min(implicitWidth, 300)
            text: NotchMedia.artist
            elide: Text.ElideRight
            font.pointSize: 11
            color: Qt.rgba(1, 1, 1, 0.5)
        }
    }
    NotchButton {
        objectName: "previewPlayPause"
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
