import QtQuick
import QtQuick.Controls.Basic
import Vesk.Design
import Vesk.Notch

// The music page's status line: the play state with the player's name, the
// player's volume for Apple Music and Spotify, and the open-player button.
Row {
    id: status

    property real volume: 0

    signal volumeMoved(real value)
    signal volumeEditing(bool on)

    readonly property color tint: NotchMedia.artworkTint
    readonly property color dim: Qt.rgba(1, 1, 1, 0.45)

    height: 18
    spacing: 6

    NotchPlaybackIndicator {
        anchors.verticalCenter: parent.verticalCenter
        playing: NotchMedia.playing
        tint: status.tint
    }
    Text {
        id: label
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        text: NotchMedia.playerLabel
        font.pointSize: 10
        font.weight: Font.Medium
        color: status.dim
    }
    Text {
        id: dot
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        text: "·"
        font.pointSize: 10
        color: Qt.rgba(1, 1, 1, 0.25)
    }
    Text {
        id: state
        textFormat: Text.PlainText
        objectName: "musicState"
        anchors.verticalCenter: parent.verticalCenter
        text: NotchMedia.playing ? Lang.pick("正在播放", "Playing") : Lang.pick("已暂停", "Paused")
        font.pointSize: 10
        color: status.dim
    }
    Item {
        width: Math.max(0, status.width - 20 - label.width - dot.width - state.width - (volumeRow.visible ? volumeRow.width : 0)
                        - openPlayer.width - status.spacing * (volumeRow.visible ? 6 : 5))
        height: 1
    }
    Row {
        id: volumeRow
        visible: NotchMedia.usesScriptedPlayer
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "speaker.wave.2"
            size: 10
            color: status.dim
        }
        Slider {
            id: slider
            objectName: "musicVolume"
            anchors.verticalCenter: parent.verticalCenter
            width: 65
            height: 14
            from: 0
            to: 100
            value: status.volume
            Accessible.name: Lang.pick("播放器音量", "Player volume")
            onMoved: status.volumeMoved(value)
            onPressedChanged: status.volumeEditing(pressed)
            background: Rectangle {
                x: slider.leftPadding
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: slider.availableWidth
                height: 3
                radius: 1.5
                color: Qt.rgba(1, 1, 1, 0.12)
                Rectangle {
                    width: slider.visualPosition * parent.width
                    height: parent.height
                    radius: 1.5
                    color: status.tint
                }
            }
            handle: Rectangle {
                x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: 8
                height: 8
                radius: 4
                color: "white"
            }
        }
    }
    NotchButton {
        id: openPlayer
        objectName: "musicOpenPlayer"
        anchors.verticalCenter: parent.verticalCenter
        width: openRow.implicitWidth
        height: 18
        help: Lang.pick("打开当前播放的应用", "Open the current player")
        onClicked: NotchMedia.openPlayer()
        Row {
            id: openRow
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("打开播放器", "Open player")
                font.pointSize: 10
                color: status.dim
            }
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow.up.right"
                size: 9
                color: status.dim
            }
        }
    }
}
