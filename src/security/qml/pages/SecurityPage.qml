import QtQuick
import Vesk.Security

SecurityView {
    id: page
    // Answered by the window: opens the page of that identifier.
    signal openPage(string name)
    check: SecurityPages.check
    guard: SecurityPages.guard
    permissions: SecurityPages.permissions
    onOpenLaunchItems: page.openPage("loginItems")
}
