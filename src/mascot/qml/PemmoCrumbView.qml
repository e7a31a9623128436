import QtQuick

// One crumb flying into the mascot's mouth as it eats: from `crumb.from`
// (relative to the mascot's centre) to the mouth, 0.12 of the size below the
// centre, turning to `crumb.spin` degrees and shrinking to a quarter, with
// an ease-in over half a second. It flies once: appearing again leaves it
// where it arrived.
Item {
    id: view

    property var crumb: ({ from: Qt.point(0, 0), color: "#C97B3D", spin: 0 })
    property real size: 100
    property bool arrived: false
    // How many times the flight started (once in a crumb's life).
    property int flights: 0
    property real progress: 0

    Accessible.ignored: true

    function appear() {
        if (view.arrived)
            return
        view.arrived = true
        view.flights += 1
        flight.start()
    }

    Component.onCompleted: appear()
    onVisibleChanged: if (visible) appear()

    NumberAnimation {
        id: flight
        target: view
        property: "progress"
        from: 0
        to: 1
        duration: 500
        easing.type: Easing.InQuad
    }

    Rectangle {
        readonly property point from: view.crumb.from
        readonly property real side: 0.05 * view.size
        width: side
        height: side
        radius: 0.012 * view.size
        color: view.crumb.color
        x: view.width / 2 - side / 2 + from.x * (1 - view.progress)
        y: view.height / 2 - side / 2 + from.y + (0.12 * view.size - from.y) * view.progress
        rotation: view.crumb.spin * view.progress
        scale: 1 - 0.75 * view.progress
    }
}
