import QtQuick
import QtQuick.Window
import Vesk.Design
import Vesk.Mascot

// The page companion in a strip of sidebar, with room for its bubble.
Window {
    id: host
    width: 340
    height: 190
    visible: true
    property alias companion: companion

    Rectangle {
        anchors.fill: parent
        color: Theme.palette.sidebar
    }
    PemmoCompanion {
        id: companion
        objectName: "companion"
        x: 24
        y: 90
        page: "dashboard"
        pageSymbol: "house.fill"
    }
}
