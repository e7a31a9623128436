pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design

// One application's launch items: its icon, name, count and advice, then one
// row per item with its name, when it runs, its label, a menu (Show in
// Finder, Delete…) and its switch.
Item {
    id: card
    property var group: ({})
    property bool switching: false
    signal toggle(string itemId)
    signal reveal(string itemId)
    signal askDelete(string itemId, string fileName)

    implicitHeight: column.height + 28

    CardSurface { anchors.fill: parent; radius: 18 }

    Column {
        id: column
        x: 14; y: 14
        width: card.width - 28
        spacing: 8

        Row {
            id: head
            width: parent.width
            spacing: 12
            Item {
                width: 36; height: 36
                anchors.verticalCenter: parent.verticalCenter
                FileIconImage {
                    id: icon
                    objectName: "loginGroupIcon"
                    anchors.fill: parent
                    visible: !empty
                    path: card.group.icon || ""
                }
                IconBadge {
                    objectName: "loginGroupPlaceholder"
                    anchors.centerIn: parent
                    visible: icon.empty
                    symbol: "app.dashed"
                    color: Colors.secondary
                    size: 36
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: head.width - 48
                spacing: 2
                Row {
                    id: titleLine
                    width: parent.width
                    spacing: 6
                    Text {
                        textFormat: Text.PlainText
                        objectName: "loginGroupTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, titleLine.width
                                        - (groupCount.visible ? groupCount.width + titleLine.spacing : 0))
                        text: card.group.title || ""
                        elide: Text.ElideRight
                        font: Fonts.brand(14, Font.Bold)
                        color: Colors.primary
                    }
                    Text {
                        id: groupCount
                        textFormat: Text.PlainText
                        objectName: "loginGroupCount"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: (card.group.count || 0) >= 2
                        text: Lang.pick(card.group.count + " 个，开着 " + card.group.on + " 个",
                                        card.group.count + " items, " + card.group.on + " on")
                        font: Fonts.scaledSystem10_5
                        color: Colors.secondary
                    }
                }
                Row {
                    width: parent.width
                    spacing: 4
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "lightbulb"
                        size: Fonts.px(10.5)
                        color: Colors.secondary
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 20
                        text: card.group.advice || ""
                        font: Fonts.scaledSystem10_5
                        color: Colors.secondary
                        elide: Text.ElideRight
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: rows.height
            radius: 12
            color: Colors.alpha(Colors.primary, 0.03)
            Column {
                id: rows
                width: parent.width
                Repeater {
                    model: card.group.items || []
                    delegate: Item {
                        id: row
                        required property var modelData
                        required property int index
                        width: rows.width
                        height: line.height + 16

                        Rectangle {
                            visible: row.index > 0
                            x: 12
                            width: parent.width - 12
                            height: 1
                            color: Colors.alpha(Colors.base, 0.08)
                        }
                        Row {
                            id: line
                            objectName: "loginItemRow"
                            x: 12; y: 8
                            width: parent.width - 24
                            spacing: 14
                            opacity: row.modelData.disabled ? 0.65 : 1
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                width: line.width - menuButton.width - toggle.width - 28
                                spacing: 2
                                // A name too long for the line is cut at its end, before
                                // its badges, and shown whole on hover.
                                Row {
                                    id: heading
                                    width: parent.width
                                    spacing: 6
                                    Text {
                                        textFormat: Text.PlainText
                                        objectName: "loginItemName"
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: Math.min(implicitWidth, heading.width - domainBadge.width - heading.spacing
                                                        - (runsAtLoad.visible ? runsAtLoad.width + heading.spacing : 0))
                                        text: row.modelData.name
                                        elide: Text.ElideRight
                                        font.family: Fonts.scaledSystem12.family
                                        font.pixelSize: Fonts.scaledSystem12.pixelSize
                                        font.weight: Font.DemiBold
                                        color: Colors.primary
                                        HoverHandler { id: nameHover }
                                        ToolTip.visible: nameHover.hovered && truncated
                                        ToolTip.text: Files.asWritten(text)
                                    }
                                    Text {
                                        id: domainBadge
                                        textFormat: Text.PlainText
                                        anchors.verticalCenter: parent.verticalCenter
                                        leftPadding: 6; rightPadding: 6; topPadding: 1; bottomPadding: 1
                                        text: row.modelData.domain
                                        font.family: Fonts.scaledSystem10.family
                                        font.pixelSize: Fonts.scaledSystem10.pixelSize
                                        font.weight: Font.Medium
                                        color: Colors.primary
                                        Rectangle {
                                            z: -1
                                            anchors.fill: parent
                                            radius: height / 2
                                            color: Colors.quaternary
                                        }
                                    }
                                    Text {
                                        id: runsAtLoad
                                        textFormat: Text.PlainText
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: row.modelData.runAtLoad
                                        text: Lang.pick("开机启动", "Runs at load")
                                        font: Fonts.scaledSystem10
                                        color: Colors.secondary
                                    }
                                }
                                Text {
                                    id: labelText
                                    textFormat: Text.PlainText
                                    width: parent.width
                                    text: row.modelData.label
                                    font: Fonts.scaledSystem10_5
                                    color: Colors.secondary
                                    elide: Text.ElideMiddle
                                    maximumLineCount: 1
                                    HoverHandler { id: labelHover }
                                    ToolTip.visible: labelHover.hovered
                                    ToolTip.text: Files.asWritten(row.modelData.help)
                                }
                            }
                            ToolButton {
                                id: menuButton
                                objectName: "menu:" + row.modelData.label
                                anchors.verticalCenter: parent.verticalCenter
                                width: 24; height: 24
                                hoverEnabled: true
                                Accessible.name: Lang.pick("更多", "More")
                                onClicked: menu.popup(menuButton, 0, menuButton.height)
                                background: Item {}
                                contentItem: Item {
                                    Symbol {
                                        anchors.centerIn: parent
                                        name: "ellipsis.circle"
                                        size: Fonts.px(15)
                                        color: menuButton.hovered ? Colors.primary : Colors.secondary
                                    }
                                }
                                Menu {
                                    id: menu
                                    MenuItem {
                                        objectName: "loginItemReveal"
                                        text: Lang.pick("在访达中显示", "Show in Finder")
                                        onTriggered: card.reveal(row.modelData.id)
                                    }
                                    MenuItem {
                                        objectName: "loginItemDelete"
                                        visible: row.modelData.removable
                                        height: row.modelData.removable ? implicitHeight : 0
                                        text: Lang.pick("删除…", "Delete…")
                                        palette.windowText: Colors.red
                                        onTriggered: card.askDelete(row.modelData.id, row.modelData.fileName)
                                    }
                                }
                            }
                            SmallSwitch {
                                id: toggle
                                objectName: "switch:" + row.modelData.label
                                anchors.verticalCenter: parent.verticalCenter
                                checked: !row.modelData.disabled
                                enabled: !card.switching
                                Accessible.name: Lang.pick("启用 ", "Enable ") + row.modelData.label
                                onToggled: card.toggle(row.modelData.id)
                            }
                        }
                    }
                }
            }
        }
    }
}
