pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Cleaning
import Vesk.Design

// One browser's (or the system's) traces: the header with the labels found,
// the running warning and the group's checkbox, Safari's iCloud note, and one
// row per trace with its checkbox, path and size.
GlassCard {
    id: card
    property PrivacyModel privacy
    // { id, title, symbol, labels, running, allSelected, someSelected, items: [{ id, title, path, size, selected }] }
    property var group: ({})
    objectName: "privacyGroup_" + (group.id || "")
    padding: 16
    radius: 16

    Column {
        width: card.width - 2 * card.padding
        spacing: 8

        Item {
            width: parent.width
            height: Math.max(34, headerTexts.implicitHeight)
            Symbol {
                id: groupIcon
                anchors.verticalCenter: parent.verticalCenter
                name: card.group.symbol || ""
                color: Theme.palette.accent
                size: 34
            }
            Column {
                id: headerTexts
                anchors.left: groupIcon.right
                anchors.leftMargin: 12
                anchors.right: groupBox.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: card.group.title || ""
                    font: Fonts.system(14, Font.Bold)
                    color: Colors.primary
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: card.group.labels || ""
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Row {
                    objectName: "privacyRunning_" + (card.group.id || "")
                    visible: !!card.group.running
                    spacing: 4
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "exclamationmark.circle"
                        color: Colors.orange
                        size: 11
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: Lang.pick("运行中，清理时会先退出", "Running — will quit first")
                        font: Fonts.scaledSystem10_5
                        color: Colors.orange
                    }
                }
            }
            // On when every trace of the browser is chosen, mixed when only
            // some are (an off-by-default one left out); a click on a mixed
            // or empty box chooses them all.
            TriStateBox {
                id: groupBox
                objectName: "privacyGroupBox_" + (card.group.id || "")
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                boxState: card.group.allSelected ? 0 : card.group.someSelected ? 1 : 2
                label: Lang.pick("全选 ", "Select all ") + (card.group.title || "")
                onToggle: card.privacy.setGroupSelected(card.group.id, !card.group.allSelected)
            }
        }

        Text {
            textFormat: Text.PlainText
            objectName: "privacyICloudNote"
            visible: card.group.id === "safari"
            width: parent.width
            text: Lang.pick("如果在 iCloud 里开启了 Safari 同步，浏览历史可能会从你的其他设备同步回来",
                            "If Safari syncs with iCloud, history may come back from your other devices")
            font: Fonts.scaledSystem11
            color: Colors.tertiary
            wrapMode: Text.Wrap
        }

        Repeater {
            model: card.group.items || []
            delegate: Item {
                id: row
                required property var modelData
                width: parent ? parent.width : 0
                height: Math.max(24, rowTexts.implicitHeight) + 6

                MouseArea {
                    anchors.fill: parent
                    onClicked: card.privacy.setItemSelected(row.modelData.id, !row.modelData.selected)
                }
                CheckBox {
                    id: rowBox
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    checked: row.modelData.selected
                    Accessible.name: row.modelData.title
                    onToggled: card.privacy.setItemSelected(row.modelData.id, rowBox.checked)
                }
                Column {
                    id: rowTexts
                    anchors.left: rowBox.right
                    anchors.leftMargin: 10
                    anchors.right: sizeText.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: row.modelData.title
                        font: Fonts.scaledSystem12
                        color: Colors.primary
                        elide: Text.ElideRight
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: row.modelData.path
                        font: Fonts.scaledSystem10
                        color: Colors.tertiary
                        elide: Text.ElideMiddle
                    }
                }
                Text {
                    id: sizeText
                    textFormat: Text.PlainText
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.size
                    font: Fonts.digits(10.5)
                    color: Colors.secondary
                }
            }
        }
    }
}
