import QtQuick
import QtQuick.Window
import Vesk.Design
import Vesk.Mascot

// The big mascot on a page-wide track, as the Overview places it.
Window {
    id: host
    width: 720
    height: 300
    visible: true
    property alias hero: hero

    Rectangle {
        anchors.fill: parent
        color: Theme.palette.background
    }
    PemmoHero {
        id: hero
        objectName: "hero"
        x: 20
        y: 120
        width: host.width - 40
        size: 140
    }
}
