import QtQuick
import Vesk.App
import Vesk.Storage

SpaceLedgerView {
    ledger: StoragePages.spaceLedger
    onOpenSystemData: Navigation.navigate("systemData")
}
