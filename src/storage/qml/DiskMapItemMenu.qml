import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// What can be done with one child of the map: show it in the file manager,
// preview a file, or ask to delete it (not offered for protected places).
Menu {
    id: menu
    property string url
    property string name
    property string sizeText
    property bool isDirectory: false
    property DiskMapPageState page

    onAboutToShow: deleteItem.enabled = !menu.page.map.isProtected(menu.url)

    MenuItem {
        text: Lang.pick("在访达中显示", "Show in Finder")
        onTriggered: menu.page.map.reveal(menu.url)
    }
    MenuItem {
        visible: !menu.isDirectory
        height: visible ? implicitHeight : 0
        text: Lang.pick("快速预览", "Quick Look")
        onTriggered: menu.page.preview(menu.url)
    }
    MenuSeparator {}
    MenuItem {
        id: deleteItem
        text: Lang.pick("删除…", "Delete…")
        onTriggered: menu.page.askDelete({ url: menu.url, name: menu.name, sizeText: menu.sizeText })
    }
}
