pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Vesk.Design
import Vesk.Tools

// What the clipboard panel shows: the search, the filters, the entries
// (pinned first) and their keys. Return pastes the selected entry into the
// window used before, Ctrl+1…9 the numbered one.
Item {
    id: panel
    required property ClipboardPanelModel model

    // Typing goes straight into the search, from the next turn on.
    function focusSearch() {
        Qt.callLater(search.forceActiveFocus)
    }

    FrostedWindowBackground {
        anchors.fill: parent
        radius: 18
    }
    Rectangle {
        anchors.fill: parent
        radius: 18
        color: "transparent"
        border.width: 1
        border.color: Colors.alpha(Colors.primary, 0.08)
    }

    Shortcut {
        sequences: ["Ctrl+P"]
        onActivated: panel.model.pinSelected()
    }
    Shortcut {
        sequences: ["Ctrl+Backspace", "Ctrl+Delete"]
        onActivated: panel.model.deleteSelected()
    }
    Repeater {
        model: 9
        delegate: Item {
            id: numbered
            required property int index
            Shortcut {
                sequence: "Ctrl+" + (numbered.index + 1)
                onActivated: panel.model.pasteVisible(numbered.index)
            }
        }
    }

    Column {
        anchors.fill: parent

        Row {
            width: parent.width
            leftPadding: 18
            rightPadding: 18
            topPadding: 14
            bottomPadding: 14
            spacing: 10
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "magnifyingglass"
                size: Fonts.px(17)
                color: Colors.secondary
            }
            TextField {
                id: search
                objectName: "clipboardSearch"
                anchors.verticalCenter: parent.verticalCenter
                padding: 0
                background: null
                verticalAlignment: TextInput.AlignVCenter
                Accessible.name: placeholderText
                width: parent.width - 36 - 10 - Fonts.px(17)
                font: Fonts.scaledSystem17
                color: Colors.primary
                placeholderText: Lang.pick("搜索剪贴板历史…", "Search clipboard history…")
                placeholderTextColor: Colors.tertiary
                text: panel.model.query
                focus: true
                onTextEdited: panel.model.query = text
                Keys.onDownPressed: panel.model.move(1)
                Keys.onUpPressed: panel.model.move(-1)
                Keys.onEscapePressed: panel.model.escape()
                Keys.onReturnPressed: panel.model.pasteVisible(panel.model.index)
                Keys.onEnterPressed: panel.model.pasteVisible(panel.model.index)
            }
        }

        Item {
            width: parent.width
            height: filters.height + 8
            Row {
                id: filters
                x: 16
                spacing: 6
                Repeater {
                    model: panel.model.filterTitles
                    delegate: T.AbstractButton {
                        id: filterButton
                        required property int index
                        required property string modelData
                        readonly property bool current: panel.model.filter === index
                        focusPolicy: Qt.NoFocus
                        leftPadding: 10
                        rightPadding: 10
                        topPadding: 4
                        bottomPadding: 4
                        implicitWidth: implicitContentWidth + leftPadding + rightPadding
                        implicitHeight: implicitContentHeight + topPadding + bottomPadding
                        onClicked: panel.model.filter = index
                        background: Rectangle {
                            radius: height / 2
                            color: filterButton.current ? Theme.palette.accent : Colors.alpha(Colors.primary, 0.06)
                        }
                        contentItem: Text {
                            textFormat: Text.PlainText
                            text: filterButton.modelData
                            font: Fonts.scaledSystem10_5
                            color: filterButton.current ? "white" : Colors.secondary
                        }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: filters.verticalCenter
                text: Lang.pick("↩ 粘贴 · ⌘P 置顶 · ⌘⌫ 删除", "↩ Paste · ⌘P Pin · ⌘⌫ Delete")
                font: Fonts.scaledSystem10
                color: Colors.tertiary
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Colors.alpha(Colors.primary, 0.08)
        }

        Item {
            width: parent.width
            height: parent.height - y

            Column {
                objectName: "clipboardEmpty"
                anchors.centerIn: parent
                spacing: 8
                visible: panel.model.count === 0
                Symbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "doc.on.clipboard"
                    size: Fonts.px(26)
                    color: Colors.tertiary
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: panel.model.emptyText
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                }
            }

            ListView {
                id: list
                objectName: "clipboardRows"
                anchors.fill: parent
                anchors.margins: 8
                visible: panel.model.count > 0
                clip: true
                spacing: 2
                model: panel.model
                currentIndex: panel.model.index
                highlightFollowsCurrentItem: false
                boundsBehavior: Flickable.StopAtBounds
                onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
                delegate: ClipRow {
                    id: clipRow
                    width: list.width
                    selected: clipRow.index === panel.model.index
                    onHoveredChanged: {
                        if (clipRow.hovered)
                            panel.model.index = clipRow.index
                    }
                    onClicked: panel.model.pasteVisible(clipRow.index)
                    onMenuRequested: {
                        rowMenu.position = clipRow.index
                        rowMenu.pinned = clipRow.pinned
                        rowMenu.popup()
                    }
                }
            }
        }
    }

    ThemedMenu {
        id: rowMenu
        property int position: -1
        property bool pinned: false
        MenuItem {
            text: rowMenu.pinned ? Lang.pick("取消置顶", "Unpin") : Lang.pick("置顶", "Pin")
            onTriggered: panel.model.togglePin(rowMenu.position)
        }
        MenuItem {
            text: Lang.pick("只复制，不粘贴", "Copy Only")
            onTriggered: panel.model.copyOnly(rowMenu.position)
        }
        MenuSeparator {}
        MenuItem {
            text: Lang.pick("删除", "Delete")
            onTriggered: panel.model.remove(rowMenu.position)
        }
    }
}
