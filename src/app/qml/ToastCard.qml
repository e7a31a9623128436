import QtQuick
import Vesk.Design
import Vesk.App

// The toast strip: the message's symbol (green for a success, orange
// otherwise), its title and detail, and Undo when it reports a clean record
// that can be put back.
Item {
    id: card
    property var toast
    readonly property bool success: toast ? toast.symbol.indexOf("checkmark") >= 0 : false
    readonly property bool canUndo: toast !== undefined && toast !== null && toast.recordID.length > 0
                                    && typeof AppState.undoClean === "function"
    objectName: "toast"

    // The texts' natural width, within the strip's 560 pt.
    TextMetrics { id: titleMetrics; font: Fonts.brand(14, Font.Bold); text: card.toast ? card.toast.title : "" }
    TextMetrics {
        id: detailMetrics
        font: Fonts.scaledSystem10_5
        text: {
            const lines = card.toast ? card.toast.detail.split("\n") : []
            return lines.reduce((a, b) => (b.length > a.length ? b : a), "")
        }
    }
    readonly property real textWidth: Math.ceil(Math.min(Math.max(titleMetrics.advanceWidth, detailMetrics.advanceWidth),
                                                         560 - 40 - 12 - 20 * TextScale.current - (canUndo ? 100 : 0)))

    implicitWidth: Math.min(560, content.implicitWidth + 40)
    implicitHeight: content.implicitHeight + 24

    SoftShadow {
        anchors.fill: ground
        anchors.margins: -blur
        radius: 18
        blur: 12
        offsetY: 4
        color: Theme.dark ? Qt.rgba(0, 0, 0, 0.35) : Colors.alpha(Theme.palette.accent, 0.14)
    }
    CardSurface {
        id: ground
        anchors.fill: parent
        radius: 18
    }
    Row {
        id: content
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Symbol {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            name: card.toast ? card.toast.symbol : ""
            size: 17 * TextScale.current
            color: card.success ? Colors.green : Colors.orange
            transform: JellyScale { id: iconJelly; amount: 1.2; origin.x: icon.width / 2; origin.y: icon.height }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            width: card.textWidth
            Text {
                id: titleText
                width: parent.width
                text: card.toast ? card.toast.title : ""
                font: Fonts.brand(14, Font.Bold)
                color: Colors.primary
                elide: Text.ElideRight
            }
            Text {
                id: detailText
                width: parent.width
                visible: text.length > 0
                text: card.toast ? card.toast.detail : ""
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
                elide: Text.ElideRight
            }
        }
        VeskButton {
            id: undo
            visible: card.canUndo
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.pick("撤销", "Undo")
            symbol: "arrow.uturn.backward"
            onClicked: AppState.undoClean(card.toast.recordID)
        }
    }
    onToastChanged: iconJelly.bounce()
}
