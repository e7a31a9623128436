import QtQuick
import Vesk.Design

// One heart of a petting: it appears small above the mascot's head, floats
// up, grows and fades out over 1.2 s with an ease-out. `heart.dx` is its
// sideways offset as a fraction of the size, `heart.tilt` its turn in degrees.
Item {
    id: view

    property var heart: ({ dx: 0, tilt: 0 })
    property real size: 100
    property bool up: false

    Accessible.ignored: true
    Component.onCompleted: view.up = true

    Symbol {
        id: symbol
        objectName: "heartSymbol"
        name: "heart.fill"
        color: "#F2867A"
        size: 0.09 * view.size
        rotation: view.heart.tilt
        x: view.width / 2 + view.size * view.heart.dx - width / 2
        y: view.height / 2 + view.size * (view.up ? -0.48 : -0.26) - height / 2
        scale: view.up ? 1.1 : 0.4
        opacity: view.up ? 0 : 1

        Behavior on y {
            NumberAnimation { duration: 1200; easing.type: Easing.OutQuad }
        }
        Behavior on scale {
            NumberAnimation { duration: 1200; easing.type: Easing.OutQuad }
        }
        Behavior on opacity {
            NumberAnimation { duration: 1200; easing.type: Easing.OutQuad }
        }
    }
}
