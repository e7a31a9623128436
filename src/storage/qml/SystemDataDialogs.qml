import QtQuick
import Vesk.Design
import Vesk.Storage

// The two confirmations of the System Data page: deleting the local
// snapshots, and removing one phone backup, worded by the deletion mode.
Item {
    id: dialogs
    required property SystemDataModel model

    // A page built again (a new language) shows what is still pending.
    Component.onCompleted: {
        if (dialogs.model.confirmSnapshots)
            snapshotDialog.open()
        const pending = dialogs.model.backupToDelete
        if (pending !== undefined && pending !== null)
            backupDialog.item = pending
    }

    PemmoDialog {
        id: snapshotDialog
        objectName: "snapshotDialog"
        symbol: "clock.badge.xmark"
        tone: "danger"
        title: Lang.pick("删除本地快照？", "Delete local snapshots?")
        confirmTitle: Lang.pick("删除", "Delete")
        message: Lang.pick("· 这些是存在这台 Mac 上的时间机器备份，备份盘上的不受影响。\n· 删除后不能恢复。\n· 可能会要求输入密码。",
                           "· These are Time Machine backups kept on this Mac; your backup disk is untouched.\n· This can't be undone.\n· You may be asked for your password.")
        onCancel: dialogs.model.confirmSnapshots = false
        onConfirm: dialogs.model.deleteLocalSnapshots()
        Connections {
            target: dialogs.model
            function onConfirmSnapshotsChanged() {
                if (dialogs.model.confirmSnapshots)
                    snapshotDialog.open()
                else
                    snapshotDialog.close()
            }
        }
    }

    PemmoItemDialog {
        id: backupDialog
        objectName: "backupDialog"
        readonly property bool permanent: backupDialog.shownItem !== null && dialogs.model.deletesPermanently()
        symbol: "iphone.slash"
        tone: permanent ? "danger" : "caution"
        title: backupDialog.shownItem === null ? "" : Lang.pick("删除「%1」的备份？", "Delete the backup of \"%1\"?").arg(backupDialog.shownItem.name)
        confirmTitle: permanent ? Lang.pick("永久删除", "Delete Permanently") : Lang.pick("移到废纸篓", "Move to Trash")
        message: backupDialog.shownItem === null ? "" :
                 Lang.pick("· 腾出 %1，设备上的东西不会变。\n· 删除后就不能用它恢复设备了；开着 iCloud 云备份的话通常用不到它。",
                           "· Frees %1. Nothing on the device changes.\n· You can't restore the device from it afterwards; with iCloud Backup on you usually don't need it.")
                     .arg(backupDialog.shownItem.sizeText)
                 + (permanent ? "" : Lang.pick("\n· 会先放进废纸篓，倒掉废纸篓后才腾出空间。", "\n· It goes to the Trash first; empty it to free the space."))
        Connections {
            target: dialogs.model
            function onBackupToDeleteChanged() {
                const pending = dialogs.model.backupToDelete
                if (pending === undefined || pending === null) {
                    if (backupDialog.item !== null)
                        backupDialog.item = null
                } else if (backupDialog.item === null || backupDialog.item.url !== pending.url) {
                    backupDialog.item = pending
                }
            }
        }
        onItemChanged: {
            if (backupDialog.item === null && dialogs.model.backupToDelete !== undefined && dialogs.model.backupToDelete !== null)
                dialogs.model.clearBackupToDelete()
        }
        onAct: chosen => dialogs.model.removeBackup(chosen.url)
    }
}
