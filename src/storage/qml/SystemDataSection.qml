pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design
import Vesk.Storage

// One tier of the System Data page: its title over a card of rows — the
// phone backups and the local snapshots (the review tier only), then the
// parts, each with its size and, where it has one, its button.
Group_ {
    id: section
    // key, title, backups, snapshotCount, snapshotCountText, parts
    required property var entry
    required property color tint
    property bool busy: false

    signal deleteBackup(string url)
    signal deleteSnapshots()
    signal act(string partID)

    readonly property var backups: entry.backups
    readonly property var parts: entry.parts
    readonly property bool hasSnapshots: entry.snapshotCount > 0

    objectName: "section_" + entry.key
    title: entry.title

    GlassCard {
        width: section.width
        padding: 0
        radius: 12

        Column {
            width: section.width

            Repeater {
                model: section.backups
                delegate: Column {
                    id: backupRow
                    required property var modelData
                    required property int index
                    width: section.width
                    SettingsRow {
                        objectName: "backup_" + backupRow.modelData.name
                        width: parent.width
                        symbol: "iphone"
                        color: section.tint
                        title: Lang.pick("手机备份：", "Backup: ") + backupRow.modelData.name
                        detail: backupRow.modelData.dateText.length > 0
                                ? Lang.pick("备份于 ", "From ") + backupRow.modelData.dateText : ""
                        SizeText { text: backupRow.modelData.sizeText }
                        SmallButton {
                            objectName: "deleteBackup_" + backupRow.modelData.name
                            text: Lang.pick("删除", "Delete")
                            enabled: !section.busy
                            onClicked: section.deleteBackup(backupRow.modelData.url)
                        }
                    }
                    Divider {}
                }
            }

            SettingsRow {
                objectName: "snapshotRow"
                visible: section.hasSnapshots
                width: parent.width
                symbol: "clock.arrow.circlepath"
                color: section.tint
                title: Lang.pick("时间机器本地快照", "Time Machine local snapshots")
                detail: Lang.pick("没连备份盘时存在本机的备份，删掉后空间马上回来", "Backups kept here while the disk was away")
                SizeText { text: section.entry.snapshotCountText }
                SmallButton {
                    objectName: "deleteSnapshotsButton"
                    text: Lang.pick("删除", "Delete")
                    enabled: !section.busy
                    onClicked: section.deleteSnapshots()
                }
            }
            Divider { visible: section.hasSnapshots && section.parts.length > 0 }

            Repeater {
                model: section.parts
                delegate: Column {
                    id: partRow
                    required property var modelData
                    required property int index
                    width: section.width
                    Divider { visible: partRow.index > 0 }
                    SettingsRow {
                        objectName: "part_" + partRow.modelData.id
                        width: parent.width
                        symbol: partRow.modelData.symbol
                        color: section.tint
                        title: partRow.modelData.title
                        detail: partRow.modelData.detail
                        SizeText {
                            text: partRow.modelData.unreadable ? Lang.pick("需要授权", "Needs access") : partRow.modelData.sizeText
                            color: partRow.modelData.unreadable ? Colors.orange : Colors.primary
                        }
                        SmallButton {
                            visible: partRow.modelData.actionTitle.length > 0
                            text: partRow.modelData.actionTitle
                            onClicked: section.act(partRow.modelData.id)
                        }
                    }
                }
            }
        }
    }

    component SizeText: Text {
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        font: Fonts.digits(12)
        color: Colors.primary
    }
    component SmallButton: VeskButton {
        anchors.verticalCenter: parent.verticalCenter
        font: Fonts.scaledSystem11
        topPadding: 3
        bottomPadding: 3
        leftPadding: 8
        rightPadding: 8
    }
    component Divider: Rectangle {
        x: 52
        width: parent ? parent.width - 52 : 0
        height: 1
        color: Colors.alpha(Colors.base, 0.08)
    }
}
