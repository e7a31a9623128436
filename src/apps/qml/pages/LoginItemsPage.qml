import QtQuick
import Vesk.Apps

LoginItemsView {
    id: page
    // Answered by the window: opens the page of that identifier.
    signal openPage(string name)
    model: AppsPages.loginItems
    onOpenSecurity: page.openPage("security")
}
