import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Widgets

// Menu Bar › Desktop: the desktop widgets' row. Its button names how many
// widgets are placed and opens a menu to add one (in the gallery), arrange them all on free
// slots or remove them all.
SettingsGroup {
    id: group
    required property WidgetsSettingsSection section
    title: Lang.pick("桌面", "Desktop")
    PrefRow {
        objectName: "desktopWidgetsRow"
        symbol: "rectangle.on.rectangle"
        tint: Theme.palette.space
        title: Lang.pick("桌面小组件", "Desktop widgets")
        VeskButton {
            id: button
            objectName: "desktopWidgetsMenuButton"
            text: group.section.label
            symbol: "chevron.down"
            onClicked: menu.popup(button, 0, button.height)

            Menu {
                id: menu
                MenuItem {
                    objectName: "desktopWidgetsAdd"
                    text: Lang.pick("添加小组件…", "Add Widget…")
                    onTriggered: group.section.addWidget()
                }
                MenuSeparator {
                    visible: group.section.count > 0
                    height: visible ? implicitHeight : 0
                }
                MenuItem {
                    objectName: "desktopWidgetsArrange"
                    visible: group.section.count > 0
                    height: visible ? implicitHeight : 0
                    text: Lang.pick("自动排列", "Arrange")
                    onTriggered: group.section.arrange()
                }
                MenuItem {
                    objectName: "desktopWidgetsRemoveAll"
                    visible: group.section.count > 0
                    height: visible ? implicitHeight : 0
                    text: Lang.pick("全部移除", "Remove All")
                    palette.windowText: Colors.red
                    onTriggered: group.section.removeAll()
                }
            }
        }
    }
}
