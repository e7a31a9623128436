pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Vesk.Design
import Vesk.App

// The quick search over the main window: a dimmed backdrop and, 90 pt from
// the top, a card with the search field and the matching entries. The keys
// move the selection around the ends, Return runs it, Escape or a click on
// the backdrop closes. Each opening starts with an empty query.
Item {
    id: overlay
    objectName: "commandPalette"

    CommandPalette { id: palette }

    // Whether a sheet is up over the window: a question asked over a page, a
    // folder picker, any modal popup. Such a popup dims what lies behind it,
    // and its dimmer is the one thing on the popup layer that is not a popup
    // itself (menus and tooltips dim nothing).
    function sheetIsUp(): bool {
        const layer = overlay.Overlay.overlay
        if (!layer)
            return false
        for (let i = 0; i < layer.children.length; ++i) {
            const child = layer.children[i]
            if (child.visible && (child as T.Control) === null)
                return true
        }
        return false
    }

    // Clicking around the card closes the palette.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.12)
        MouseArea {
            anchors.fill: parent
            onClicked: palette.close()
        }
    }

    Item {
        id: card
        width: 560
        height: cardColumn.height
        x: Math.round((overlay.width - width) / 2)
        y: 90
        CardSurface {
            anchors.fill: parent
            radius: 22
        }
        // Clicks on the card stay on it.
        MouseArea { anchors.fill: parent }

        Column {
            id: cardColumn
            width: parent.width

            // The search row.
            Item {
                width: parent.width
                height: Math.ceil(fieldMetrics.height) + 32
                FontMetrics { id: fieldMetrics; font: field.font }
                Row {
                    anchors.fill: parent
                    anchors.leftMargin: 18
                    anchors.rightMargin: 18
                    spacing: 10
                    Symbol {
                        id: glass
                        anchors.verticalCenter: parent.verticalCenter
                        name: "magnifyingglass"
                        size: 16 * TextScale.current
                        color: Colors.secondary
                    }
                    TextField {
                        id: field
                        objectName: "paletteField"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - glass.width - escCap.width - 2 * parent.spacing - 2
                        padding: 0
                        background: null
                        placeholderText: Lang.pick("搜索功能、页面、工具…（支持拼音）", "Search features, pages, tools…")
                        placeholderTextColor: Colors.tertiary
                        font: Fonts.system(17)
                        color: Colors.primary
                        onTextEdited: palette.query = text
                        Keys.onDownPressed: event => { palette.move(1); event.accepted = true }
                        Keys.onUpPressed: event => { palette.move(-1); event.accepted = true }
                        Keys.onEscapePressed: event => { palette.close(); event.accepted = true }
                        // The field keeps the keyboard while the palette is open:
                        // the items behind the backdrop are not the palette's.
                        Keys.onTabPressed: event => event.accepted = true
                        Keys.onBacktabPressed: event => event.accepted = true
                        onAccepted: palette.runSelected()
                        // Under a sheet the palette would lie unseen and take the
                        // keyboard from it (Escape and Return no longer answered
                        // the sheet): opened there, by the menu's shortcut or the
                        // global one, it closes again at once, as it stays closed
                        // under the window's own sheets.
                        Component.onCompleted: {
                            if (overlay.sheetIsUp())
                                Qt.callLater(palette.close) // qmllint disable type
                            else
                                forceActiveFocus()
                        }
                    }
                    Rectangle {
                        id: escCap
                        anchors.verticalCenter: parent.verticalCenter
                        width: escText.implicitWidth + 10
                        height: escText.implicitHeight + 4
                        radius: 4
                        color: "transparent"
                        border.width: 0.5
                        border.color: Colors.tertiary
                        Text {
                            id: escText
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: "esc"
                            font: Fonts.system(11)
                            color: Colors.tertiary
                        }
                    }
                }
            }
            Rectangle {
                width: parent.width
                height: 0.5
                color: Colors.alpha(Colors.base, 0.1)
            }

            // The results, or the no-match line.
            Item {
                width: parent.width
                height: palette.count > 0 ? Math.min(360, results.contentHeight) + 16 : noMatch.implicitHeight + 32
                ListView {
                    id: results
                    objectName: "paletteResults"
                    visible: palette.count > 0
                    anchors.fill: parent
                    anchors.margins: 8
                    clip: true
                    spacing: 2
                    model: palette
                    currentIndex: palette.index
                    highlightFollowsCurrentItem: false
                    boundsBehavior: Flickable.StopAtBounds
                    // Rows are made as they scroll in, never ahead: a row made
                    // ahead could still be on its way when the next key changes the list.
                    cacheBuffer: 0
                    onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
                    delegate: Item {
                        id: row
                        required property int index
                        required property string itemID
                        required property string title
                        required property string subtitle
                        required property string symbol
                        readonly property bool selected: index === palette.index
                        objectName: "paletteRow_" + itemID
                        width: results.width
                        height: texts.implicitHeight + 16
                        Accessible.role: Accessible.Button
                        Accessible.name: row.title

                        HoverHandler {
                            onHoveredChanged: if (hovered) palette.index = row.index
                        }
                        TapHandler { onTapped: palette.run(row.index) }

                        Rectangle {
                            anchors.fill: parent
                            radius: 10
                            color: row.selected ? Theme.palette.accent : "transparent"
                        }
                        Rectangle {
                            id: tile
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: 30
                            height: 30
                            radius: 8
                            color: row.selected ? Qt.rgba(1, 1, 1, 0.2) : Colors.alpha(Theme.palette.accent, 0.12)
                            Symbol {
                                anchors.centerIn: parent
                                name: row.symbol
                                size: 14 * TextScale.current
                                color: row.selected ? "white" : Theme.palette.accent
                            }
                        }
                        Column {
                            id: texts
                            anchors.left: tile.right
                            anchors.leftMargin: 12
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 1
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                text: row.title
                                font: Fonts.system(13, Font.Medium)
                                color: row.selected ? "white" : Colors.primary
                                elide: Text.ElideRight
                            }
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                text: row.subtitle
                                font: Fonts.system(11)
                                color: row.selected ? Qt.rgba(1, 1, 1, 0.8) : Colors.secondary
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
                Text {
                    id: noMatch
                    objectName: "paletteNoMatch"
                    visible: palette.count === 0
                    anchors.centerIn: parent
                    width: parent.width - 36
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    // The query as typed: "<b>" is three characters, not bold.
                    textFormat: Text.PlainText
                    text: Lang.pick("没有找到「" + palette.query + "」", "No results for “" + palette.query + "”")
                    font: Fonts.system(13)
                    color: Colors.secondary
                }
            }
        }
    }
}
