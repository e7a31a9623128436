import QtQuick

// The little hop of an arrival: each change of `trigger` tips what it holds
// by −18° × sin πv about its bottom and lifts it by 34 × sin πv points while v
// runs from 0 to 1 in 0.42 s. At rest (v = 1) and when not allowed the content
// is left as it is.
Item {
    id: arrival

    property int trigger: 0
    property bool allowed: true
    default property alias content: holder.data
    property real v: 1
    readonly property real lift: Math.sin(Math.PI * arrival.v)

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    onTriggerChanged: {
        if (!arrival.allowed)
            return
        hop.restart()
    }
    onAllowedChanged: {
        if (!arrival.allowed) {
            hop.stop()
            arrival.v = 1
        }
    }

    NumberAnimation {
        id: hop
        target: arrival
        property: "v"
        from: 0
        to: 1
        duration: 420
    }

    Item {
        id: holder
        anchors.fill: parent
        transform: [
            Rotation {
                origin.x: holder.width / 2
                origin.y: holder.height
                angle: -18 * arrival.lift
            },
            Translate { y: -34 * arrival.lift }
        ]
    }
}
