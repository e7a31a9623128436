import QtQuick
import Vesk.Design

// A file's picture in a rounded square: a spinner while it loads, the
// picture when there is one, else the `fallback` symbol.
Item {
    id: thumbnail
    property url url
    property real size: 34
    property string fallback: "doc.fill"

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Colors.quaternary
        visible: picture.status !== ThumbnailImage.Ready
    }
    ThumbnailImage {
        id: picture
        anchors.fill: parent
        radius: 12
        source: thumbnail.url
    }
    Spinner {
        anchors.centerIn: parent
        visible: picture.status === ThumbnailImage.Loading
        size: Math.max(8, thumbnail.size * 0.3)
    }
    Symbol {
        anchors.centerIn: parent
        visible: picture.status === ThumbnailImage.Failed
        name: thumbnail.fallback
        color: Theme.palette.accent
        size: thumbnail.size * 0.4 * TextScale.current
    }
}
