import QtQuick
import QtQuick.Window
import Vesk.Design
import Vesk.Mascot

// The profile card on a settings page, wide enough for its sheet.
Window {
    id: host
    width: 760
    height: 680
    visible: true
    property string opened
    property alias card: card

    Rectangle {
        anchors.fill: parent
        color: Theme.palette.background
    }
    PemmoProfileCard {
        id: card
        objectName: "card"
        x: 28
        y: 60
        width: host.width - 56
        pageTitles: ({ "chatFiles": Lang.pick("聊天文件", "Chat Files"), "junk": Lang.pick("垃圾清理", "Junk") })
        onOpenPage: name => host.opened = name
    }
}
