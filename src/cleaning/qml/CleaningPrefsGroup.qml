pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Cleaning

// General › Cleaning: how removals delete and the whitelist of folders that
// are never scanned or cleaned, chosen in the section's own folder dialog.
Column {
    id: tab
    required property CleaningPrefsSection section

    Connections {
        target: tab.section
        function onFolderDialogRequested(start: url) {
            folderDialog.currentFolder = start
            folderDialog.open()
        }
    }
    FolderPicker {
        id: folderDialog
        onAccepted: tab.section.folderChosen(folderDialog.selectedFolder)
        onRejected: tab.section.folderCancelled()
    }

    SettingsGroup {
        width: tab.width
        title: Lang.pick("清理", "Cleaning")
        footer: Lang.pick("白名单里的文件夹永远不会被扫描和清理。", "Folders on the whitelist are never scanned or cleaned.")
        PrefRow {
            symbol: "trash.fill"
            tint: Theme.palette.apps
            title: Lang.pick("删除方式", "Deletion")
            note: Lang.pick("移到废纸篓的清理都能一键撤销", "Trashed items can be undone in one click")
            SegmentedPicker {
                objectName: "deleteModePicker"
                width: Math.max(Lang.english ? 250 : 220, wholeWidth)
                accessibleName: Lang.pick("删除方式", "Deletion")
                options: [
                    { value: "trash", label: Lang.pick("移到废纸篓", "Move to Trash") },
                    { value: "permanent", label: Lang.pick("永久删除", "Delete Permanently") }
                ]
                value: tab.section.deleteMode
                onPicked: v => tab.section.setDeleteMode(v)
            }
        }
        PrefRow {
            symbol: "hand.raised.fill"
            tint: Theme.palette.accent
            title: Lang.pick("白名单（永不清理）", "Whitelist (never cleaned)")
            note: tab.section.whitelist.length > 0
                  ? Lang.counted(tab.section.whitelist.length, "%1 个文件夹", "%1 folder", "%1 folders")
                  : Lang.pick("还没有添加文件夹", "No folders yet")
            VeskButton {
                objectName: "addFolderButton"
                symbol: "plus"
                text: Lang.pick("添加文件夹", "Add Folder")
                onClicked: tab.section.addWhitelistFolder()
            }
        }
        Repeater {
            model: tab.section.whitelist
            delegate: Item {
                id: line
                required property string modelData
                width: tab.width
                height: 34
                Symbol {
                    x: 14 + (26 - width) / 2
                    anchors.verticalCenter: parent.verticalCenter
                    name: "folder.fill"
                    size: 13
                    color: Theme.palette.space
                }
                Text {
                    textFormat: Text.PlainText
                    x: 54
                    width: parent.width - x - 50
                    anchors.verticalCenter: parent.verticalCenter
                    text: tab.section.displayPath(line.modelData)
                    font: Fonts.scaledSystem12
                    color: Colors.primary
                    elide: Text.ElideMiddle
                }
                AbstractButton {
                    id: removeButton
                    objectName: "removeWhitelist"
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    hoverEnabled: true
                    Accessible.name: Lang.pick("移除", "Remove")
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: Lang.pick("移除", "Remove")
                    onClicked: tab.section.removeWhitelistPath(line.modelData)
                    background: Item {}
                    contentItem: Symbol {
                        name: "minus.circle.fill"
                        size: 14
                        color: Colors.secondary
                    }
                }
            }
        }
    }
}
