pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Menubar

// The tray's icons in their three sections, left to right as the order
// keeps them; an icon dropped on a strip moves into that section, dropped
// on another icon it takes that icon's place. Disabled while a move runs.
GlassCard {
    id: card
    required property MenuBarIconsPage page
    // Where a dragged icon is drawn above everything else.
    required property Item dragLayer
    property string dropTarget: ""
    padding: 20
    radius: 16
    enabled: !page.moving

    // A drop's texts: its payload's, else the dragged cell's own (drags
    // within the page carry no data of their own).
    function dropTexts(drop) {
        if (drop.hasText)
            return [drop.text];
        if (drop.source && drop.source.payload !== undefined)
            return [drop.source.payload];
        return [];
    }

    Column {
        width: parent.width
        spacing: 14

        Item {
            width: parent.width
            height: refresh.implicitHeight
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("拖动图标来排序或换区", "Drag icons to reorder or move between sections")
                font: Fonts.brand(14, Font.Bold)
                color: Colors.primary
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    visible: card.page.moving
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("正在移动，先别动鼠标…", "Moving… please don't touch the mouse")
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                }
                Spinner {
                    visible: card.page.moving || card.page.loading
                    anchors.verticalCenter: parent.verticalCenter
                }
                VeskButton {
                    id: refresh
                    objectName: "iconsRefresh"
                    text: Lang.pick("刷新", "Refresh")
                    symbol: "arrow.clockwise"
                    enabled: !card.page.moving
                    onClicked: card.page.refresh()
                }
            }
        }

        Text {
            textFormat: Text.PlainText
            width: parent.width
            wrapMode: Text.WordWrap
            text: Lang.pick("左右顺序和托盘里的排序无关，由Pemmo自己记住。托盘仍会显示所有图标。",
                            "The left-to-right order is Pemmo's own; the tray still shows every icon.")
            font: Fonts.scaledSystem10_5
            color: Colors.secondary
        }

        Repeater {
            model: card.page.sections
            delegate: Column {
                id: block
                required property var modelData
                width: parent.width
                spacing: 6

                Row {
                    spacing: 6
                    Text {
                        textFormat: Text.PlainText
                        anchors.baseline: subtitle.baseline
                        text: block.modelData.title
                        font: Fonts.system(12, Font.Bold)
                        color: Colors.primary
                    }
                    Text {
                        id: subtitle
                        textFormat: Text.PlainText
                        text: block.modelData.subtitle
                        font: Fonts.scaledSystem10_5
                        color: Colors.secondary
                    }
                }

                Rectangle {
                    id: strip
                    objectName: "strip_" + block.modelData.id
                    readonly property bool targeted: card.dropTarget === block.modelData.id
                    width: parent.width
                    height: Math.max(50, icons.implicitHeight + 16)
                    radius: 10
                    color: targeted ? Colors.alpha(Theme.palette.accent, 0.14) : Colors.alpha(Colors.primary, 0.04)
                    border.width: targeted ? 1 : 0
                    border.color: Colors.alpha(Theme.palette.accent, 0.5)

                    DropArea {
                        anchors.fill: parent
                        keys: ["text/plain"]
                        onEntered: card.dropTarget = block.modelData.id
                        onExited: {
                            if (card.dropTarget === block.modelData.id)
                                card.dropTarget = "";
                        }
                        onDropped: drop => {
                            card.dropTarget = "";
                            drop.accepted = card.page.dropOnSection(card.dropTexts(drop), block.modelData.id);
                        }
                    }
                    Flickable {
                        anchors.fill: parent
                        anchors.margins: 8
                        clip: true
                        contentWidth: icons.implicitWidth
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        Row {
                            id: icons
                            height: parent.height
                            spacing: 6
                            Text {
                                textFormat: Text.PlainText
                                visible: block.modelData.icons.length === 0
                                anchors.verticalCenter: parent.verticalCenter
                                leftPadding: 8
                                rightPadding: 8
                                text: Lang.pick("拖到这里", "Drop here")
                                font: Fonts.scaledSystem10_5
                                color: Colors.tertiary
                            }
                            Repeater {
                                model: block.modelData.icons
                                delegate: IconCell {
                                    required property var modelData
                                    // A cell that goes with a change of the icons has no parent.
                                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                                    icon: modelData
                                    page: card.page
                                    dragLayer: card.dragLayer
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
