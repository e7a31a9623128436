import QtQuick
import QtQuick.Window
import Vesk.Mascot

// Two small figures driven by one brain.
Window {
    id: host
    width: 400
    height: 200
    visible: true
    property PemmoBrain brain: null

    PemmoMini {
        objectName: "left"
        x: 40
        y: 90
        size: 64
        brain: host.brain
    }
    PemmoMini {
        objectName: "right"
        x: 240
        y: 90
        size: 64
        brain: host.brain
    }
}
