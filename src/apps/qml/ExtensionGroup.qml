pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design

// One browser's extensions: its icon, label and count (and a warning while
// it runs), then a row per extension with its tick, name, version, reveal
// and Remove — or, for Safari, where to manage it.
GlassCard {
    id: card
    property var group: ({})
    signal select(string extId, bool on)
    signal askRemove(var ext)

    padding: 16
    radius: 16

    Column {
        width: parent.width
        spacing: 8

        Item {
            width: parent.width
            height: Math.max(26, label.implicitHeight)
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                FileIconImage {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 26; height: 26
                    visible: !!card.group.icon && !empty
                    path: card.group.icon || ""
                }
                Text {
                    id: label
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.group.label || ""
                    font: Fonts.brand(14, Font.Bold)
                    color: Colors.primary
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 7; rightPadding: 7; topPadding: 2; bottomPadding: 2
                    text: String(card.group.count || 0)
                    font.family: Fonts.scaledSystem10_5.family
                    font.pixelSize: Fonts.scaledSystem10_5.pixelSize
                    font.bold: true
                    color: Colors.primary
                    Rectangle { z: -1; anchors.fill: parent; radius: height / 2; color: Colors.quaternary }
                }
            }
            Row {
                objectName: "browserRunningWarning"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                visible: !!card.group.blocked
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "exclamationmark.circle"
                    size: Fonts.px(10.5)
                    color: Colors.orange
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("请先退出浏览器再删除", "Quit the browser before removing")
                    font: Fonts.scaledSystem10_5
                    color: Colors.orange
                }
            }
        }

        Repeater {
            model: card.group.exts || []
            delegate: Item {
                id: row
                required property var modelData
                width: card.width - 2 * card.padding
                height: Math.max(removeButton.implicitHeight, texts.implicitHeight) + 4

                Row {
                    id: leading
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    CheckBox {
                        objectName: "check:" + row.modelData.name
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.modelData.removable
                        enabled: !row.modelData.blocked
                        opacity: enabled ? 1 : 0.4
                        checked: row.modelData.selected
                        Accessible.name: Lang.pick("选择 " + row.modelData.name, "Select " + row.modelData.name)
                        onToggled: card.select(row.modelData.id, checked)
                    }
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "puzzlepiece.extension.fill"
                        size: 15
                        color: Qt.rgba(0.64, 0.52, 0.37, 1) // brown
                    }
                }
                Row {
                    id: texts
                    anchors.left: leading.right
                    anchors.leftMargin: 8
                    anchors.right: trailing.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Text {
                        id: nameText
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, Math.min(implicitWidth, texts.width - versionText.width - 6))
                        text: row.modelData.name
                        font: Fonts.scaledSystem12
                        color: Colors.primary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        id: versionText
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        // The manifest's text: one line, and never more than
                        // the name leaves it (at least a third of the row).
                        width: Math.min(implicitWidth,
                                        Math.max(texts.width / 3, texts.width - nameText.implicitWidth - 6))
                        text: row.modelData.version
                        font: Fonts.scaledSystem10_5
                        color: Colors.secondary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                Row {
                    id: trailing
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    RevealButton {
                        objectName: "reveal:" + row.modelData.name
                        anchors.verticalCenter: parent.verticalCenter
                        // An add-on that Firefox lists without a file has
                        // nothing to show.
                        visible: row.modelData.path.length > 0
                        url: row.modelData.url
                    }
                    VeskButton {
                        id: removeButton
                        objectName: "remove:" + row.modelData.name
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.modelData.removable
                        enabled: !row.modelData.blocked
                        text: Lang.pick("删除", "Remove")
                        onClicked: card.askRemove({ id: row.modelData.id, name: row.modelData.name,
                                                    browser: row.modelData.browser })
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !row.modelData.removable
                        text: row.modelData.safari ? Lang.pick("在 Safari 设置中管理", "Manage in Safari Settings")
                                                   : Lang.pick("请在浏览器的扩展管理中删除", "Remove it in the browser's add-ons")
                        font: Fonts.scaledSystem10_5
                        color: Colors.secondary
                    }
                }
            }
        }
    }
}
