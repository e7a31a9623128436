import QtQuick
import Vesk.Design
import Vesk.Mascot

// The mascot popping down out of the housing with the message's badge:
// proud and green for a success, worried and orange otherwise.
Item {
    id: root

    property real size: 36
    property bool success: false
    property string symbol: ""
    property string title: ""
    // Each new message makes the mascot pop out of the housing anew:
    // `pop` runs from 0 (inside, small) to 1 (out).
    property string key: ""
    property real pop: 0
    onKeyChanged: {
        popOut.stop();
        pop = 0;
        if (key === "")
            return;
        if (MotionPolicy.reduced)
            pop = 1;
        else
            popOut.restart();
    }

    NumberAnimation {
        id: popOut
        target: root
        property: "pop"
        from: 0
        to: 1
        duration: 420
        easing.type: Easing.OutBack
        easing.overshoot: 2.2
    }

    width: size
    height: size
    Accessible.name: title


    Item {
        anchors.fill: parent
        transformOrigin: Item.Top
        scale: 0.4 + 0.6 * root.pop
        opacity: Math.min(root.pop, 1)
        y: -root.size * 0.5 * (1 - root.pop)

        PemmoMini {
            anchors.fill: parent
            size: root.size
            mood: root.success ? "proud" : "worried"
            followsMouse: false
            pokeable: false
            showsBubble: false
            requireActive: false
        }
        Rectangle {
            readonly property real badge: root.size * 0.42
            width: badge + 3
            height: width
            radius: width / 2
            color: "black"
            x: root.size - width + root.size * 0.05
            y: root.size - height - root.size * 0.12
            Rectangle {
                anchors.centerIn: parent
                width: parent.badge
                height: width
                radius: width / 2
                color: root.success ? "#34C759" : "orange"
                Symbol {
                    anchors.centerIn: parent
                    name: root.symbol
                    size: root.size * 0.28
                    color: "black"
                }
            }
        }
    }
}
