pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design
import Vesk.Apps

// One installer product with files left behind: its badge, name and info
// line, the details toggle and Remove; opened, its leftover lines and the
// receipts it came from.
GlassCard {
    id: card
    // A row of PackagesModel (id, name, count, size, installedEn/Zh,
    // packagesText, leftovers).
    required property var group
    property bool expanded: false
    property bool working: false
    signal toggle()
    signal removeRequested()

    objectName: "packageGroup_" + group.id
    padding: 16
    radius: 16

    Column {
        width: parent.width
        spacing: 8

        Row {
            id: head
            width: parent.width
            spacing: 12

            IconBadge {
                id: badge
                anchors.verticalCenter: parent.verticalCenter
                symbol: "shippingbox"
                color: Theme.palette.apps
                size: 36
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: head.width - badge.width - buttons.width - 2 * head.spacing
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: card.group.name
                    font: Fonts.brand(14, Font.Bold)
                    color: Colors.primary
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: {
                        const parts = [Lang.counted(card.group.count, "%1 项", "%1 item", "%1 items"),
                                       Lang.formatBytes(card.group.size)]
                        const date = Lang.pick(card.group.installedZh, card.group.installedEn)
                        if (date.length > 0)
                            parts.push(Lang.pick("安装于 ", "Installed ") + date)
                        return parts.join(" · ")
                    }
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                    elide: Text.ElideRight
                }
            }
            Row {
                id: buttons
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                VeskButton {
                    objectName: "details_" + card.group.id
                    anchors.verticalCenter: parent.verticalCenter
                    font: Fonts.system(11)
                    text: card.expanded ? Lang.pick("收起", "Hide") : Lang.pick("看看是什么", "Details")
                    symbol: card.expanded ? "chevron.up" : "chevron.down"
                    onClicked: card.toggle()
                }
                Spinner {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.working
                }
                VeskButton {
                    objectName: "remove_" + card.group.id
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !card.working
                    prominent: true
                    font: Fonts.system(11)
                    text: Lang.pick("清除", "Remove")
                    onClicked: card.removeRequested()
                }
            }
        }

        Column {
            width: parent.width
            visible: card.expanded
            spacing: 4
            Repeater {
                model: card.expanded ? card.group.leftovers : []
                delegate: Row {
                    id: line
                    required property var modelData
                    width: parent.width
                    spacing: 6
                    Item {
                        width: 18
                        height: pathText.height
                        Symbol {
                            anchors.centerIn: parent
                            name: line.modelData.symbol
                            color: Colors.secondary
                            size: Fonts.px(10.5)
                        }
                    }
                    Text {
                        id: pathText
                        textFormat: Text.PlainText
                        width: line.width - 18 - sizeText.width - reveal.width - 3 * line.spacing
                        text: line.modelData.path
                        font: Fonts.scaledSystem10_5
                        color: Colors.primary
                        elide: Text.ElideMiddle
                    }
                    Text {
                        id: sizeText
                        textFormat: Text.PlainText
                        text: Lang.formatBytes(line.modelData.size)
                        font: Fonts.digits(10.5)
                        color: Colors.secondary
                    }
                    RevealButton {
                        id: reveal
                        url: line.modelData.url
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                topPadding: 2
                text: Lang.pick("安装包：", "Packages: ") + card.group.packagesText
                font: Fonts.system(10)
                color: Colors.tertiary
                wrapMode: Text.Wrap
            }
        }
    }
}
