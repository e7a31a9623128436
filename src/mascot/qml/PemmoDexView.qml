pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Mascot

// The flavour collection sheet: the mascot and the title over a filter and a
// ring of how many of the nineteen flavours were tasted, the cards of the
// flavours that pass the filter, and the footer with "Done" (Return). The
// collection is read and the filter set back to All each time it opens. A
// locked card's shortcut asks the host to open its page, then closes the
// sheet as "Done" does (the host clears what shows it).
Popup {
    id: sheet

    property var pageTitles: ({})
    readonly property alias model: dex
    signal done()
    signal openPage(string name)

    modal: true
    closePolicy: Popup.NoAutoClose
    // The sheet holds the keyboard: the keys reach it, not the page behind.
    focus: true
    padding: 0
    width: 680
    height: 620
    anchors.centerIn: Overlay.overlay
    Overlay.modal: Rectangle { color: Colors.alpha("black", 0.3) }
    background: Rectangle {
        radius: 14
        color: Theme.palette.background
        border.width: 0.5
        border.color: Colors.alpha(Colors.base, 0.1)
    }

    onAboutToShow: {
        dex.filter = 0
        dex.reload()
        grid.contentY = 0
    }

    PemmoDexModel { id: dex }

    Item {
        anchors.fill: parent
        clip: true

        // Header: the mascot, the title, the subtitle and the filter, and the ring.
        Rectangle {
            id: header
            width: parent.width
            height: headerRow.implicitHeight + 22 + 16
            gradient: Gradient {
                GradientStop { position: 0; color: Colors.alpha(Theme.palette.accent, Colors.dark ? 0.12 : 0.10) }
                GradientStop { position: 1; color: "transparent" }
            }

            Row {
                id: headerRow
                x: 22
                y: 22
                width: parent.width - 44
                spacing: 18

                Item {
                    width: 92
                    height: 92
                    anchors.verticalCenter: parent.verticalCenter
                    Rectangle {
                        anchors.fill: parent
                        radius: 46
                        gradient: Gradient {
                            orientation: Gradient.Vertical
                            GradientStop { position: 0; color: Colors.alpha(Theme.palette.accent, 0.3) }
                            GradientStop { position: 0.55; color: Colors.alpha(Theme.palette.accent, 0.08) }
                            GradientStop { position: 1; color: "transparent" }
                        }
                    }
                    PemmoMini {
                        objectName: "dexMini"
                        anchors.centerIn: parent
                        size: 78
                        mood: "proud"
                        followsMouse: true
                        requireActive: true
                        pokeable: true
                        showsBubble: false
                    }
                }

                Column {
                    id: titles
                    anchors.verticalCenter: parent.verticalCenter
                    width: headerRow.width - 92 - 78 - 2 * 18
                    spacing: 6
                    Text {
                        textFormat: Text.PlainText
                        text: Lang.pick("Pemmo图鉴", "Pemmo's Flavor Collection")
                        font: Fonts.brand(24, Font.Bold)
                        color: Colors.primary
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: Lang.pick("清理就是喂" + "Pemmo" + "：每种垃圾是一种口味，第一次尝到就点亮一张",
                                        "Cleaning feeds Pemmo. Each kind of junk is a flavor — the first taste lights up a card")
                        font: Fonts.scaledSystem12
                        color: Colors.secondary
                        wrapMode: Text.Wrap
                    }
                    Item { width: 1; height: 4 }
                    SegmentedPicker {
                        objectName: "dexFilter"
                        width: 240
                        segmentName: "dexFilter_"
                        accessibleName: Lang.pick("筛选", "Filter")
                        options: [
                            { value: 0, label: Lang.pick("全部", "All") },
                            { value: 1, label: Lang.pick("尝过", "Tasted") },
                            { value: 2, label: Lang.pick("没尝过", "Not yet") }
                        ]
                        value: dex.filter
                        onPicked: v => dex.filter = v
                    }
                }

                // The ring: how many of the nineteen were tasted.
                Item {
                    id: ring
                    objectName: "dexRing"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 78
                    height: 76
                    readonly property real fraction: dex.collected / dex.total
                    Canvas {
                        id: ringCanvas
                        anchors.fill: parent
                        readonly property color accent: Theme.palette.accent
                        onAccentChanged: requestPaint()
                        Connections {
                            target: ring
                            function onFractionChanged() { ringCanvas.requestPaint() }
                        }
                        onPaint: {
                            const ctx = getContext("2d")
                            ctx.reset()
                            const r = Math.min(width, height) / 2 - 3.5
                            ctx.lineWidth = 7
                            ctx.strokeStyle = Colors.alpha(accent, 0.15)
                            ctx.beginPath()
                            ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
                            ctx.stroke()
                            if (ring.fraction <= 0)
                                return
                            ctx.lineCap = "round"
                            ctx.strokeStyle = accent
                            ctx.beginPath()
                            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * ring.fraction)
                            ctx.stroke()
                        }
                    }
                    Column {
                        anchors.centerIn: parent
                        Text {
                            textFormat: Text.PlainText
                            objectName: "dexCount"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: dex.collected
                            font: Fonts.digits(24, Font.Bold)
                            color: Theme.palette.accent
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "/ " + dex.total
                            font: Fonts.digits(11, Font.DemiBold)
                            color: Colors.secondary
                        }
                    }
                }
            }
        }

        // The cards, in adaptive columns at least 178 wide.
        GridView {
            id: grid
            objectName: "dexGrid"
            anchors.top: header.bottom
            anchors.bottom: footer.top
            x: 22
            width: parent.width - 44
            topMargin: 16
            bottomMargin: 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            readonly property int columns: Math.max(1, Math.floor((width + 12) / (178 + 12)))
            cellWidth: width / columns
            // Every cell is as tall as the tallest card: a long title or note
            // at a large text size grows the cells instead of losing the
            // card's last line. All nineteen cards are made at once, so the
            // cells do not grow while the grid scrolls.
            property real tallest: 164
            // The height each card asks for, by its row in the model: a card
            // measured while the sheet still lays out is measured again.
            property var heights: ({})
            function note(index: int, height: real) {
                grid.heights[index] = height
                let tallest = 164
                for (const row in grid.heights) {
                    if (Number(row) < grid.count)
                        tallest = Math.max(tallest, grid.heights[row])
                }
                grid.tallest = tallest
            }
            Connections {
                target: dex
                function onModelReset() {
                    grid.heights = {}
                    grid.tallest = 164
                }
            }
            cellHeight: tallest + 12
            cacheBuffer: 4000
            model: dex
            delegate: Item {
                id: cell
                required property int index
                required property string flavor
                required property string title
                required property string note
                required property string symbol
                required property string tint
                required property string page
                required property bool collected
                required property string firstTaste
                required property string times
                width: grid.cellWidth
                height: grid.cellHeight
                readonly property real cardHeight: dexCard.implicitHeight
                onCardHeightChanged: grid.note(cell.index, cell.cardHeight)
                Component.onCompleted: grid.note(cell.index, cell.cardHeight)
                PemmoDexCard {
                    id: dexCard
                    objectName: "dexCard_" + cell.flavor
                    x: 6
                    width: parent.width - 12
                    height: parent.height - 12
                    flavor: cell.flavor
                    title: cell.title
                    note: cell.note
                    symbol: cell.symbol
                    tint: cell.tint
                    page: cell.page
                    collected: cell.collected
                    firstTaste: cell.firstTaste
                    times: cell.times
                    findText: dex.findItIn(sheet.pageTitles[cell.page] ?? cell.page)
                    onFindIt: name => {
                        sheet.openPage(name)
                        sheet.done()
                    }
                }
            }
        }

        // Footer: what a first taste is worth, and "Done".
        Item {
            id: footer
            anchors.bottom: parent.bottom
            width: parent.width
            height: 14 + doneButton.implicitHeight + 14
            // Its ground follows the sheet's rounded bottom corners: the
            // rounding of its top lies above it, cut off.
            Item {
                anchors.fill: parent
                clip: true
                Rectangle {
                    y: -radius
                    width: parent.width
                    height: parent.height + radius
                    radius: 14
                    color: Colors.alpha(Theme.palette.surface, 0.6)
                }
            }
            Rectangle {
                width: parent.width
                height: 0.5
                color: Colors.ink(0.06)
            }
            Row {
                x: 22
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 44 - doneButton.width
                spacing: 10
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "heart.fill"
                    size: 12
                    color: Theme.palette.apps
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 32
                    text: Lang.pick("第一次尝到一种口味 +3 亲密度；同一种再吃不加，不用反复清。",
                                    "Each first taste adds 3 affinity. The same flavor again adds nothing.")
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                    elide: Text.ElideRight
                }
            }
            VeskButton {
                id: doneButton
                objectName: "dexDone"
                anchors.right: parent.right
                anchors.rightMargin: 22
                anchors.verticalCenter: parent.verticalCenter
                prominent: true
                text: Lang.pick("完成", "Done")
                onClicked: sheet.done()
            }
        }
    }

    // "Done" is the default action: Return (and Enter) close the sheet, as Escape does.
    Shortcut {
        sequences: ["Return", "Enter", "Escape"]
        enabled: sheet.opened
        onActivated: sheet.done()
    }
}
