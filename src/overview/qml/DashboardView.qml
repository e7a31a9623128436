import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Mascot
import Vesk.Overview

// The Overview: the headline, the clean orb with its status line, the mascot,
// the three status tiles and the "needs attention" tiles. Everything shown
// comes from `Dashboard`; taps go back to it.
Item {
    id: page
    objectName: "page_dashboard"
    readonly property real base: height < 620 ? 168 : 204
    // Page titles by name, for the mascot's collection.
    property var pageTitles: ({})
    // The mascot's menu and collection ask for a page.
    signal openPage(string name)

    Flickable {
        id: scroll
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(column.implicitHeight + 50, height)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            y: 26
            width: Math.min(760, scroll.width - 56)
            x: (scroll.width - width) / 2
            spacing: 0

            Text {
                id: headline
                textFormat: Text.PlainText
                objectName: "headline"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Dashboard.headline
                color: Colors.primary
                font: Fonts.brand(26, Font.Bold)
                Accessible.role: Accessible.Heading
                IntroReveal { target: headline; index: 1 }
            }
            Item { width: 1; height: 22 }
            HomeCleanOrb {
                id: orb
                anchors.horizontalCenter: parent.horizontalCenter
                size: page.base
                look: Dashboard.orb
                onActivated: Dashboard.tapOrb()
                IntroReveal { target: orb; index: 2 }
            }
            Item { width: 1; height: 12 }
            Row {
                objectName: "statusLine"
                anchors.horizontalCenter: parent.horizontalCenter
                height: 22
                spacing: 8
                // One line: in a narrow window at a larger text size its
                // longest wording is drawn a little smaller rather than past
                // the page's edges.
                scale: implicitWidth > column.width ? column.width / implicitWidth : 1
                // By index: the dashboard announces every change with one
                // signal, and a list model would rebuild each part on each of them.
                Repeater {
                    model: Dashboard.statusLine.length
                    delegate: Text {
                        textFormat: Text.PlainText
                        required property int index
                        readonly property var modelData: Dashboard.statusLine[index] ?? ({ text: "", link: "" })
                        readonly property bool link: modelData.link.length > 0
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.text
                        font: Fonts.scaledSystem12
                        color: link ? Theme.palette.accent : modelData.text === "·" ? Colors.tertiary : Colors.secondary
                        opacity: link && linkMouse.containsMouse ? 0.75 : 1
                        MouseArea {
                            id: linkMouse
                            anchors.fill: parent
                            enabled: parent.link
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: Dashboard.openLink(parent.modelData.link)
                        }
                    }
                }
            }
            Item { width: 1; height: 4 }
            PemmoHero {
                objectName: "pemmoHero"
                width: parent.width
                size: page.base * 0.62
                mood: Dashboard.mood
                busy: Dashboard.busy
                prop: Dashboard.prop
                patrolling: Dashboard.patrolling
                pageTitles: page.pageTitles
                onOpenPage: name => page.openPage(name)
            }
            Row {
                id: statusTiles
                objectName: "statusTiles"
                width: parent.width
                spacing: 10
                // By index, so a change of the figures keeps the tiles.
                Repeater {
                    model: Dashboard.tiles.length
                    delegate: HomeTile {
                        required property int index
                        readonly property var modelData: Dashboard.tiles[index] ?? ({ id: "", symbol: "", value: "", label: "", tone: "accent", tooltip: "" })
                        width: (parent.width - 20) / 3
                        objectName: "tile_" + modelData.id
                        symbol: modelData.symbol
                        value: modelData.value
                        label: modelData.label
                        tooltip: modelData.tooltip
                        color: modelData.tone === "red" ? Colors.red
                             : modelData.tone === "orange" ? Colors.orange
                             : Theme.palette[modelData.tone]
                        onClicked: Dashboard.openTile(modelData.id)
                    }
                }
                IntroReveal { target: statusTiles; index: 3 }
                Component.onCompleted: Dashboard.refreshMemory()
            }
            Item { width: 1; height: 10; visible: attention.visible }
            Grid {
                id: attention
                objectName: "attentionGrid"
                visible: Dashboard.attentionShown
                columns: Math.max(1, Math.floor((parent.width + 10) / 210))
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                // The tiles share the tallest one's height, so a finding on
                // two lines does not leave the cards of a row uneven.
                readonly property real tileHeight: {
                    let tallest = 0
                    for (let i = 0; i < children.length; ++i)
                        tallest = Math.max(tallest, children[i].implicitHeight)
                    return tallest
                }
                // Tiles enter fading in and growing from 0.9.
                add: Transition {
                    enabled: !MotionPolicy.reduced
                    NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 220 }
                    NumberAnimation { property: "scale"; from: 0.9; to: 1; duration: 220; easing.type: Easing.OutQuad }
                }
                Repeater {
                    model: Dashboard.attention
                    delegate: HomeTile {
                        required property int index
                        required property string itemId
                        required property string itemSymbol
                        required property string itemTitle
                        required property string itemDetail
                        required property bool itemWarn
                        objectName: "attention_" + itemId
                        // As many columns of at least 200 pt as fit the page's column.
                        readonly property real span: parent && parent.parent ? parent.parent.width : 0
                        readonly property int fit: Math.max(1, Math.floor((span + 10) / 210))
                        width: (span - (fit - 1) * 10) / fit
                        height: Math.max(implicitHeight, attention.tileHeight) // qmllint disable unqualified
                        symbol: itemSymbol
                        value: itemTitle
                        label: itemDetail
                        color: itemWarn ? Colors.orange : Theme.palette.accent
                        badge: itemWarn
                        sentence: true
                        onClicked: Dashboard.performAttention(index)
                    }
                }
            }
        }
    }

    // The review sheet of a clean that needs a last look.
    // Read by address when first shown: the start does not look up the
    // types of the sheet and its dialog parts.
    Loader {
        anchors.fill: parent
        active: Dashboard.review !== null
        sourceComponent: Item {
            // Made once the loader has put it in the window: a sheet opens in a window.
            OnDemand {
                id: reviewSheet
                wanted: Window.window !== null
                source: "qrc:/Vesk/Cleaning/qml/JunkReviewSheet.qml"
                properties: ({ review: Dashboard.review }) // qmllint disable unqualified
            }
            Binding {
                target: reviewSheet.item
                property: "review"
                value: Dashboard.review // qmllint disable unqualified
                when: reviewSheet.item !== null
            }
        }
    }
}
