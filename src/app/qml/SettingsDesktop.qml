import QtQuick
import Vesk.Design

// Menu Bar › Desktop: the desktop widgets, not part of this build yet, so
// the row stays disabled.
Column {
    id: tab

    SettingsGroup {
        width: tab.width
        title: Lang.pick("桌面", "Desktop")
        PrefRow {
            available: false
            symbol: "rectangle.on.rectangle"
            tint: Theme.palette.space
            title: Lang.pick("桌面小组件", "Desktop widgets")
            VeskButton {
                text: Lang.pick("添加", "Add")
                symbol: "chevron.down"
            }
        }
    }
}
