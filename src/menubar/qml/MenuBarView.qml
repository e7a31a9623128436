pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design
import Vesk.Monitor
import Vesk.Menubar

// The status panel's content: the header with the brand and the battery,
// four rings, the transfer rates and free space, and the devices card.
Rectangle {
    id: view
    required property MenuBarPanel panel
    objectName: "menuBarView"
    implicitWidth: 320
    implicitHeight: content.height + 28
    radius: 14
    color: Colors.windowBackground
    border.color: Colors.alpha(Colors.primary, 0.1)
    border.width: 0.5

    Column {
        id: content
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 12

        Row {
            width: parent.width
            spacing: 6
            BrandMark {
                width: 18
                height: 18
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Pemmo"
                font: Fonts.scaledSystem13Bold
                color: Colors.primary
            }
            Item {
                width: parent.width - 24 - 60 - batteryRow.width
                height: 1
            }
            Row {
                id: batteryRow
                objectName: "battery"
                visible: view.panel.batteryText !== ""
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: view.panel.batterySymbol
                    size: Fonts.px(12)
                    color: Colors.secondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.panel.batteryText
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                }
            }
        }

        Row {
            width: parent.width
            Repeater {
                model: view.panel.rings
                delegate: PanelRing {
                    required property var modelData
                    width: content.width / 4
                    title: modelData.title
                    value: modelData.value
                    fraction: modelData.fraction
                }
            }
        }

        Rectangle {
            objectName: "rates"
            width: parent.width
            height: cells.height + 16
            radius: 10
            color: Colors.alpha(Colors.primary, 0.04)
            Row {
                id: cells
                y: 8
                width: parent.width
                Repeater {
                    model: [
                        { symbol: "arrow.down", value: view.panel.downText, label: Lang.pick("下载", "Down") },
                        { symbol: "arrow.up", value: view.panel.upText, label: Lang.pick("上传", "Up") },
                        { symbol: "internaldrive", value: view.panel.freeText, label: Lang.pick("可用空间", "Free") }
                    ]
                    delegate: Item {
                        id: cell
                        required property var modelData
                        required property int index
                        width: cells.width / 3
                        height: cellColumn.height
                        Rectangle {
                            visible: cell.index > 0
                            width: 1
                            height: 24
                            anchors.verticalCenter: parent.verticalCenter
                            color: Colors.alpha(Colors.primary, 0.08)
                        }
                        Column {
                            id: cellColumn
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 2
                            Row {
                                anchors.horizontalCenter: parent.horizontalCenter
                                spacing: 3
                                Symbol {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: cell.modelData.symbol
                                    size: Fonts.px(9)
                                    color: Colors.secondary
                                }
                                Text {
                                    text: cell.modelData.value
                                    font.pixelSize: Fonts.px(12)
                                    font.weight: Font.DemiBold
                                    color: Colors.primary
                                }
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: cell.modelData.label
                                font.pixelSize: Fonts.px(10)
                                color: Colors.secondary
                            }
                        }
                    }
                }
            }
        }

        DevicesSection {
            width: parent.width
            model: view.panel.devices
        }
    }
}
