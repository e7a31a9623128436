import QtQuick
import Vesk.Design

// Advanced › Pemmo's Own Energy Use: the application's own energy use. It
// comes with system care's energy figures; until then the group shows
// nothing and takes no room.
Column {
    id: tab
    objectName: "selfEnergySection"

    SettingsGroup {
        width: tab.width
        visible: figures.implicitHeight > 0
        title: Lang.pick("Pemmo自己的耗电", "Pemmo's Own Energy Use")
        Item {
            id: figures
            width: tab.width
            implicitHeight: 0
        }
    }
}
