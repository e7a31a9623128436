import QtQuick
import Vesk.Design
import Vesk.App

// A page whose feature is not part of this build: its own header (symbol,
// title, accent) and one line that says so, over an empty body.
Item {
    id: placeholder
    property string page
    objectName: "page_" + page

    readonly property color accent: Theme.palette[Pages.accent(page)]

    Row {
        id: head
        x: ContentColumn.left(placeholder.width)
        y: 14
        width: ContentColumn.width(placeholder.width)
        spacing: 14
        IconBadge {
            id: badge
            anchors.verticalCenter: parent.verticalCenter
            symbol: Pages.symbol(placeholder.page)
            color: placeholder.accent
            size: 40
        }
        PageHeader {
            anchors.verticalCenter: parent.verticalCenter
            width: head.width - badge.width - head.spacing
            title: Pages.titles[placeholder.page] || ""
            subtitle: Lang.pick("此版本还没有这项功能。", "This feature is not in this build.")
        }
    }
}
