import QtQuick
import Vesk.Menubar

// The menu bar icons page as the window loads it: a page state of its own
// each time the page is made, over the program's icon manager.
MenuBarIconsView {
    page: MenuBarIconsPage {}
}
