import QtQuick
import Vesk.Design
import Vesk.Notch

// The music page: artwork, title and artist, the seek bar with its times,
// the transport buttons and a status line; or, with nothing to show, an
// invitation to play something or to switch detection back on. It reads
// and commands the now-playing model.
Item {
    id: page

    // The seek bar's and the volume slider's values: they follow the track
    // unless the user is moving them.
    property real position: 0
    property real volume: 0
    property bool seeking: false
    property bool changingVolume: false

    readonly property bool showsPlayer: NotchMedia.detectionEnabled && NotchMedia.hasTrack
    readonly property color tint: NotchMedia.artworkTint

    function sync() {
        if (!seeking)
            position = Math.max(0, Math.min(NotchMedia.position, NotchMedia.duration));
        if (!changingVolume)
            volume = NotchMedia.volume;
    }

    Component.onCompleted: sync()
    Connections {
        target: NotchMedia
        function onTrackChanged() { page.sync(); }
    }

    Column {
        objectName: "musicPlayer"
        visible: page.showsPlayer
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        anchors.topMargin: 2
        spacing: 8

        Row {
            width: parent.width
            spacing: 16

            NotchAlbumArtwork {
                id: artwork
                size: 118
                sourceBadge: true
                // The shadow in the artwork tint, below the square.
                Rectangle {
                    z: -1
                    x: 0
                    y: 5
                    width: parent.width
                    height: parent.height
                    radius: artwork.radius
                    color: Qt.rgba(page.tint.r, page.tint.g, page.tint.b, 0.35)
                    opacity: 0.5
                }
            }

            Column {
                id: info
                width: parent.width - artwork.width - 16
                height: 118
                spacing: 4

                Item {
                    width: parent.width
                    height: 22
                    Text {
                        textFormat: Text.PlainText
                        objectName: "musicTitle"
                        anchors.left: parent.left
                        anchors.right: options.left
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        text: NotchMedia.title
                        elide: Text.ElideRight
                        font.pointSize: 16
                        font.weight: Font.DemiBold
                        color: "white"
                    }
                    NotchMusicOptions {
                        id: options
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "musicSubtitle"
                    width: parent.width
                    text: NotchMedia.artist !== "" ? NotchMedia.artist : NotchMedia.playerLabel
                    elide: Text.ElideRight
                    font.pointSize: 12
                    color: Qt.rgba(1, 1, 1, 0.55)
                }
                Item {
                    width: 1
                    height: 6
                }
                Row {
                    width: parent.width
                    spacing: 8
                    Text {
                        textFormat: Text.PlainText
                        objectName: "musicElapsed"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 34
                        text: NotchMusicRules.timeText(page.position)
                        font.pointSize: 9
                        font.weight: Font.Medium
                        color: Qt.rgba(1, 1, 1, 0.45)
                    }
                    NotchSeekBar {
                        objectName: "musicSeekBar"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 34 - 38 - 16
                        value: page.position
                        duration: NotchMedia.duration
                        enabled: NotchMedia.seekAvailable && !NotchMedia.sending
                        tint: page.tint
                        onMoved: value => page.position = value
                        onEditing: on => {
                            page.seeking = on;
                            if (!on)
                                NotchMedia.perform("seek", page.position);
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "musicRemaining"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 38
                        horizontalAlignment: Text.AlignRight
                        text: NotchMusicRules.remainingText(page.position, NotchMedia.duration)
                        font.pointSize: 9
                        font.weight: Font.Medium
                        color: Qt.rgba(1, 1, 1, 0.45)
                    }
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 22
                    NotchTransportButton {
                        objectName: "musicPrevious"
                        symbol: "backward.fill"
                        help: Lang.pick("上一首", "Previous")
                        enabled: !NotchMedia.sending
                        onClicked: NotchMedia.perform("previous")
                    }
                    NotchTransportButton {
                        objectName: "musicPlayPause"
                        primary: true
                        symbol: NotchMedia.playing ? "pause.fill" : "play.fill"
                        help: NotchMedia.playing ? Lang.pick("暂停", "Pause") : Lang.pick("播放", "Play")
                        enabled: !NotchMedia.sending
                        onClicked: NotchMedia.perform("playPause")
                    }
                    NotchTransportButton {
                        objectName: "musicNext"
                        symbol: "forward.fill"
                        help: Lang.pick("下一首", "Next")
                        enabled: !NotchMedia.sending
                        onClicked: NotchMedia.perform("next")
                    }
                }
            }
        }

        NotchMusicStatus {
            width: parent.width
            volume: page.volume
            onVolumeMoved: value => page.volume = value
            onVolumeEditing: on => {
                page.changingVolume = on;
                if (!on)
                    NotchMedia.perform("volume", page.volume);
            }
        }
    }

    Column {
        objectName: "musicEmpty"
        visible: !page.showsPlayer
        anchors.centerIn: parent
        width: parent.width
        spacing: 8

        NotchAlbumArtwork {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 52
        }
        Text {
            textFormat: Text.PlainText
            objectName: "musicEmptyTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: NotchMedia.error !== "" ? NotchMedia.error
                : NotchMedia.detectionEnabled ? Lang.pick("让音乐住进刘海", "A little space for your music")
                : Lang.pick("播放识别已暂停", "Playback detection is off")
            font.pointSize: 14
            font.weight: Font.Medium
            color: "white"
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: Lang.pick("在音乐应用或浏览器播放，歌曲会自动出现在这里", "Play in a music app or browser. Your track appears here automatically.")
            font.pointSize: 11
            color: Qt.rgba(1, 1, 1, 0.45)
        }
        NotchButton {
            objectName: "musicEmptyAction"
            anchors.horizontalCenter: parent.horizontalCenter
            width: actionText.implicitWidth + 32
            height: actionText.implicitHeight + 14
            enabled: !NotchMedia.sending
            help: actionText.text
            onClicked: NotchMedia.detectionEnabled ? NotchMedia.redetect() : NotchMedia.enableDetection()
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Qt.rgba(page.tint.r, page.tint.g, page.tint.b, 0.1)
            }
            Text {
                id: actionText
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: NotchMedia.detectionEnabled ? Lang.pick("重新识别", "Refresh") : Lang.pick("开启自动识别", "Enable detection")
                font.pointSize: 11
                font.weight: Font.DemiBold
                color: page.tint
            }
        }
    }
}
