import QtQuick
import Vesk.App
import Vesk.Apps

LoginItemsView {
    model: AppsPages.loginItems
    onOpenSecurity: Navigation.navigate("security")
}
