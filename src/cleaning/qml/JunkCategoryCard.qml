import QtQuick
import QtQuick.Controls
import Vesk.Cleaning
import Vesk.Design

// One junk category: header with its check box (or the item-by-item hint),
// size and selection line; opened, its visible items as selectable rows, 100
// more per click on the "more" line.
GlassCard {
    id: card
    property JunkPage page
    // One row of JunkCategoryList, handed in by the section's repeater.
    required property var model
    readonly property int categoryIndex: model.categoryIndex
    readonly property string categoryId: model.categoryId
    readonly property string title: model.title
    readonly property string subtitle: model.subtitle
    readonly property string sizeText: model.sizeText
    readonly property string selectionLine: model.selectionLine
    readonly property int selectedCount: model.selectedCount
    readonly property int triState: model.triState
    readonly property bool triDisabled: model.triDisabled
    readonly property string triLabel: model.triLabel
    readonly property bool expanded: model.expanded
    readonly property bool warning: model.warning
    readonly property string warningHelp: model.warningHelp
    readonly property bool review: model.review
    readonly property string accessibleLabel: model.accessibleLabel

    objectName: "card_" + categoryId
    padding: 16
    radius: 16

    JunkCardRows {
        id: rows
        page: card.expanded ? card.page : null
        categoryIndex: card.categoryIndex
    }

    Column {
        width: parent.width
        spacing: 8

        Row {
            id: head
            width: parent.width
            spacing: 12

            TriStateBox {
                anchors.verticalCenter: parent.verticalCenter
                visible: !card.review
                boxState: card.triState
                disabled: card.triDisabled
                label: card.triLabel
                onToggle: card.page.toggleCategory(card.categoryIndex)
            }
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                visible: card.review
                width: 15
                name: "hand.point.up.left"
                size: 13
                color: Colors.secondary
                ToolTip.text: Lang.pick("这一类需要逐项确认", "Choose items in this category one by one")
            }
            Item {
                id: headerButton
                objectName: "cardHeader"
                width: head.width - head.spacing - 20
                height: Math.max(texts.implicitHeight, figures.implicitHeight)
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: card.accessibleLabel
                Accessible.description: Lang.pick("展开或收起文件列表", "Show or hide the files")
                Keys.onSpacePressed: card.page.toggleExpanded(card.categoryIndex)
                // Only Tab gives the header the keyboard.
                FocusRing {
                    shown: headerButton.activeFocus
                    shapeRadius: 8
                }

                Column {
                    id: texts
                    anchors.left: parent.left
                    anchors.right: figures.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1
                    Text { textFormat: Text.PlainText; width: parent.width; text: card.title; font: Fonts.brand(14, Font.Bold); color: Colors.primary; elide: Text.ElideRight }
                    Text { textFormat: Text.PlainText; width: parent.width; text: card.subtitle; font: Fonts.system(10.5); color: Colors.secondary; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight }
                }
                Row {
                    id: figures
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 1
                        Text { textFormat: Text.PlainText; anchors.right: parent.right; text: card.sizeText; font: Fonts.digits(12, Font.DemiBold); color: Colors.primary }
                        Text { textFormat: Text.PlainText; anchors.right: parent.right; text: card.selectionLine; font: Fonts.digits(10.5); color: card.selectedCount > 0 ? Theme.palette.accentText : Colors.secondary }
                    }
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: card.warning
                        name: "exclamationmark.triangle.fill"
                        size: 13
                        color: Colors.orange
                        ToolTip.text: card.warningHelp
                    }
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.down"
                        size: 12
                        color: Colors.secondary
                        rotation: card.expanded ? 180 : 0
                        Behavior on rotation { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: card.page.toggleExpanded(card.categoryIndex)
                }
            }
        }

        Rectangle { visible: card.expanded; width: parent.width; height: 1; color: Colors.alpha(Colors.primary, 0.08) }

        Column {
            visible: card.expanded
            width: parent.width
            Repeater {
                model: card.expanded ? rows : null
                delegate: FileRow {
                    required property int index
                    required property var model
                    width: parent ? parent.width : 0
                    item: ({ url: model.url, size: model.size, note: model.note, selected: model.selected })
                    onToggled: value => rows.setSelected(index, value)
                }
            }
            JunkLink {
                visible: rows.hasMore
                topPadding: 6
                text: rows.moreText
                onClicked: rows.showMore()
            }
        }
    }

    function takeFocus() { headerButton.forceActiveFocus() }
}
