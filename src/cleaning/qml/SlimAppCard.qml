pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Cleaning
import Vesk.Design

// One application of the caches-by-application page: icon, name, how many
// folders (orange while it runs), the selected size, a chevron and its clean
// button; opened, its folders as selectable rows.
Item {
    id: card
    property SlimModel slim
    // { url, name, running, countText, sizeText, expanded, items }
    property var app: ({})
    objectName: "slimCard_" + (app.name || "")

    implicitHeight: column.height + 28

    CardSurface {
        anchors.fill: parent
        radius: 18
    }

    Column {
        id: column
        x: 14
        y: 14
        width: card.width - 28
        spacing: 8

        Item {
            id: header
            width: parent.width
            height: Math.max(40, names.height)

            // The whole row, gaps included, opens and closes the card.
            MouseArea {
                objectName: "slimCardHeader"
                anchors.fill: parent
                onClicked: card.slim.toggleExpanded(card.app.url)
            }

            FileIconImage {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                path: card.app.url || ""
            }
            Column {
                id: names
                anchors.left: icon.right
                anchors.leftMargin: 14
                anchors.right: size.left
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: card.app.name || ""
                    font: Fonts.brand(14, Font.Bold)
                    color: Colors.primary
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: card.app.countText || ""
                    font: Fonts.scaledSystem10_5
                    color: card.app.running ? Colors.orange : Colors.secondary
                    elide: Text.ElideRight
                }
            }
            Text {
                id: size
                textFormat: Text.PlainText
                anchors.right: chevron.left
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                text: card.app.sizeText || ""
                font: Fonts.digits(15, Font.Bold)
                color: Colors.primary
            }
            Symbol {
                id: chevron
                anchors.right: control.left
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.down"
                size: Fonts.px(12)
                color: Colors.secondary
                rotation: card.app.expanded ? 180 : 0
                Behavior on rotation { enabled: !MotionPolicy.reduced; SpringAnimation { spring: 5; damping: 0.45; epsilon: 0.25 } }
            }
            Item {
                id: control
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                readonly property bool working: card.slim.working === card.app.url
                width: working ? 70 : cleanButton.implicitWidth
                height: cleanButton.implicitHeight
                Spinner {
                    anchors.centerIn: parent
                    visible: control.working
                }
                VeskButton {
                    id: cleanButton
                    objectName: "slimClean"
                    visible: !control.working
                    prominent: true
                    symbol: "scissors"
                    text: Lang.pick("清理缓存", "Clean Caches")
                    enabled: card.slim.working.length === 0 && !card.slim.batchRunning
                    onClicked: card.slim.startThin(card.app.url)
                }
            }
        }

        Rectangle {
            visible: !!card.app.expanded
            width: parent.width
            height: 1
            color: Colors.quaternary
        }
        Repeater {
            model: card.app.expanded ? card.app.items : []
            delegate: FileRow {
                required property var modelData
                width: column.width
                item: modelData
                onToggled: selected => card.slim.setItemSelected(card.app.url, modelData.id, selected)
            }
        }
    }
}
