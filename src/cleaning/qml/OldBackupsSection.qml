pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design
import Vesk.Cleaning

// Advanced › Old Slimming Backups: while there are any, the application
// backups an earlier slimming left behind.
Column {
    id: tab

    // Restore puts the backup back in the application's place (its current
    // copy goes to the Trash first); Delete moves the backup to the Trash.
    // The list follows the slimmer's, so the group goes with its last line.
    SettingsGroup {
        id: backupsGroup
        objectName: "oldBackupsGroup"
        readonly property SlimModel slim: CleaningPages.slimmer
        width: tab.width
        visible: backupsGroup.slim.backups.length > 0
        // Listed anew when shown: a backup removed meanwhile in the file
        // manager is not offered, one left by another copy of the program is.
        Component.onCompleted: backupsGroup.slim.refreshBackups()
        title: Lang.pick("旧版瘦身备份", "Old Slimming Backups")
        footer: Lang.pick("旧版瘦身留下的原版备份，确认 App 正常后可删除。",
                          "Original backups from the old slimming; delete once apps work.")
        Repeater {
            model: backupsGroup.slim.backups
            delegate: Item {
                id: backupLine
                required property var modelData
                width: tab.width
                height: 44
                FileIconImage {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 26
                    height: 26
                    path: backupLine.modelData.path
                }
                Text {
                    textFormat: Text.PlainText
                    x: 54
                    width: buttons.x - x - 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: backupLine.modelData.name
                    font: Fonts.scaledSystem12
                    color: Colors.primary
                    elide: Text.ElideMiddle
                }
                Row {
                    id: buttons
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    VeskButton {
                        objectName: "restoreBackupButton"
                        text: Lang.pick("还原", "Restore")
                        onClicked: backupsGroup.slim.startRestoreBackup(backupLine.modelData.path)
                    }
                    VeskButton {
                        objectName: "deleteBackupButton"
                        text: Lang.pick("删除", "Delete")
                        onClicked: backupsGroup.slim.startDeleteBackup(backupLine.modelData.path)
                    }
                }
            }
        }
    }
}
