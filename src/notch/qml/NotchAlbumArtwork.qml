import QtQuick
import Vesk.Design
import Vesk.Notch

// The now-playing artwork in a rounded square, or a placeholder in the
// artwork tint: a soft gradient, three rings and a note.
Item {
    id: art

    property real size: 118
    // The player's icon in the corner; no player here has an application bundle to show.
    property bool sourceBadge: false

    readonly property real radius: NotchMusicRules.artworkRadius(size)
    readonly property color tint: NotchMedia.artworkTint

    width: size
    height: size
    Accessible.ignored: true

    Canvas {
        id: placeholder
        objectName: "notchArtworkPlaceholder"
        anchors.fill: parent
        visible: !NotchMedia.hasArtwork
        onPaint: {
            const ctx = getContext("2d");
            const w = width, r = art.radius;
            ctx.reset();
            ctx.beginPath();
            ctx.roundedRect(0, 0, w, w, r, r);
            const fill = ctx.createLinearGradient(0, 0, w, w);
            fill.addColorStop(0, Qt.rgba(art.tint.r, art.tint.g, art.tint.b, 0.24));
            fill.addColorStop(1, Qt.rgba(1, 1, 1, 0.065));
            ctx.fillStyle = fill;
            ctx.fill();
            ctx.strokeStyle = Qt.rgba(1, 1, 1, 0.07);
            ctx.lineWidth = 1;
            for (const d of [0.78, 0.63, 0.48]) {
                ctx.beginPath();
                ctx.arc(w / 2, w / 2, d * w / 2, 0, 2 * Math.PI);
                ctx.stroke();
            }
        }
        Connections {
            target: NotchMedia
            function onArtworkTintChanged() { placeholder.requestPaint(); }
        }
        onWidthChanged: requestPaint()
    }
    Symbol {
        visible: placeholder.visible
        anchors.centerIn: parent
        name: "music.note"
        size: NotchMusicRules.noteSize(art.size)
        color: art.tint
    }
    NotchArtworkImage {
        objectName: "notchArtworkImage"
        anchors.fill: parent
        visible: NotchMedia.hasArtwork
        radius: art.radius
    }
    Rectangle {
        anchors.fill: parent
        radius: art.radius
        color: "transparent"
        border.width: 0.7
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }
}
