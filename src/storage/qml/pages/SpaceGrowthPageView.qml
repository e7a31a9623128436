import QtQuick
import Vesk.Storage

SpaceLedgerView {
    id: page
    // Answered by the window: opens the page of that identifier.
    signal openPage(string name)
    ledger: StoragePages.spaceLedger
    onOpenSystemData: page.openPage("systemData")
}
