import QtQuick
import QtQuick.Controls.Basic
import Vesk.Design
import Vesk.Notch

// The collapsed notch while music plays: the artwork left of the housing and
// the stepping bars right of it.
Item {
    id: activity

    property size notchSize: Qt.size(180, 32)

    readonly property real nw: notchSize.width
    readonly property real nh: notchSize.height

    width: nw + 2 * (nh + 12)
    height: nh
    ToolTip.text: NotchMedia.hasTrack ? Files.asWritten(NotchMedia.title + " — " + NotchMedia.artist) : ""

    Item {
        width: activity.nh + 12
        height: activity.nh
        NotchAlbumArtwork {
            anchors.centerIn: parent
            size: activity.nh - 10
        }
    }
    Item {
        x: activity.nw + activity.nh + 12
        width: activity.nh + 12
        height: activity.nh
        NotchPlaybackIndicator {
            anchors.centerIn: parent
            compact: true
            playing: NotchMedia.hasTrack ? NotchMedia.playing : true
            tint: NotchMedia.artworkTint
        }
    }
}
