import QtQuick
import QtQuick.Window
import Vesk.Design
import Vesk.Mascot

// The flavour collection over a page, as a host opens it.
Window {
    id: host
    width: 760
    height: 680
    visible: true
    property bool showDex: true
    property string opened
    property alias sheet: sheet

    Rectangle {
        anchors.fill: parent
        color: Theme.palette.background
    }
    PemmoDexView {
        id: sheet
        objectName: "PemmoDexView"
        visible: host.showDex
        pageTitles: ({ "junk": Lang.pick("垃圾清理", "Junk"), "chatFiles": Lang.pick("聊天文件", "Chat Files"),
                       "uninstaller": Lang.pick("卸载", "Uninstaller"), "slimmer": Lang.pick("瘦身", "Slimmer") })
        onDone: host.showDex = false
        onOpenPage: name => host.opened = name
    }
}
