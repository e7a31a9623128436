import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Mascot

// The mascot beside each page: a small figure with its own brain and a badge
// of the page's symbol, hopping when the user arrives at another page and,
// after the hop, saying that page's line once per launch. The host passes the
// page and, for pages without a badge of their own, the page's symbol.
Item {
    id: companion

    property string page
    property string pageSymbol
    // The widest its bubble may grow beside the figure.
    property real bubbleMaxWidth: 240
    readonly property alias arrivals: arrivalState.arrivals
    readonly property alias brain: ownBrain
    // How far its bubble reaches above the figure while it shows.
    readonly property alias bubbleRise: mini.bubbleRise
    readonly property bool allowed: !MotionPolicy.reduced

    implicitWidth: 78
    implicitHeight: 78

    PemmoBrain {
        id: ownBrain
        size: 78
        halfWidth: 39
    }

    PemmoCompanionState {
        id: arrivalState
        brain: ownBrain
        allowed: companion.allowed
        page: companion.page
    }

    PemmoArrival {
        id: arrival
        objectName: "companionArrival"
        width: 78
        height: 78
        trigger: arrivalState.arrivals
        allowed: companion.allowed

        PemmoMini {
            id: mini
            objectName: "companionMini"
            size: 78
            mood: "happy"
            brain: ownBrain
            followsMouse: true
            requireActive: true
            pokeable: true
            showsBubble: true
            bubbleOnRight: true
            bubbleMaxWidth: companion.bubbleMaxWidth
            HoverHandler { id: hover }
            ToolTip.visible: hover.hovered && mini.bubbleText.length === 0
            ToolTip.text: "Pemmo"
        }

        // The page's badge over the bottom-trailing corner, turned a little.
        Item {
            id: badge
            objectName: "companionBadge"
            readonly property string symbol: arrivalState.badgeSymbol.length > 0 ? arrivalState.badgeSymbol : companion.pageSymbol
            visible: symbol.length > 0
            width: plate.width
            height: plate.height
            x: 78 - width + 4
            y: 78 - height - 6
            rotation: -10

            SoftShadow {
                anchors.fill: plate
                anchors.margins: -blur
                color: Qt.rgba(0, 0, 0, 0.12)
                radius: plate.radius
                blur: 4
                offsetY: 2
            }
            Rectangle {
                id: plate
                width: 24
                height: 24
                radius: 7
                color: Theme.palette.surface
                Symbol {
                    anchors.centerIn: parent
                    name: badge.symbol
                    size: 13
                    color: Theme.palette.accent
                }
            }
        }
    }
}
