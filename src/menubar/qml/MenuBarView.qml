pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Monitor
import Vesk.Menubar

// The status panel's content: the header with the brand, the battery and
// its buttons, the space advice, an available update, four rings, the
// transfer rates and free space, the devices card and the quick toggles.
Rectangle {
    id: view
    required property MenuBarPanel panel
    objectName: "menuBarView"
    implicitWidth: 320
    implicitHeight: content.height + 32
    radius: 14
    color: Colors.windowBackground
    border.color: Colors.alpha(Colors.primary, 0.1)
    border.width: 0.5
    Component.onCompleted: panel.refreshTools()

    Column {
        id: content
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 14

        PanelHeader {
            width: parent.width
            panel: view.panel
        }

        PanelAdvice {
            width: parent.width
            panel: view.panel
        }

        AbstractButton {
            id: update
            objectName: "updateBanner"
            visible: view.panel.updateText !== ""
            width: parent.width
            implicitHeight: updateRow.implicitHeight + 14
            focusPolicy: Qt.NoFocus
            Accessible.name: view.panel.updateText
            onClicked: view.panel.openUpdate()
            background: Rectangle {
                radius: height / 2
                color: Colors.alpha(Theme.palette.accent, 0.14)
            }
            Row {
                    id: updateRow
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "arrow.down.circle.fill"
                        size: Fonts.px(10.5)
                        color: Theme.palette.accent
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: view.panel.updateText
                        font: Fonts.system(10.5, Font.DemiBold)
                        color: Theme.palette.accent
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
                                id: valueRow
                                anchors.horizontalCenter: parent.horizontalCenter
                                spacing: 3
                                Symbol {
                                    id: cellSymbol
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: cell.modelData.symbol
                                    size: Fonts.px(9)
                                    color: Colors.secondary
                                }
                                // One line in the cell's width, shrinking to 70 %
                                // ("123.4 MB/s" at a larger text size).
                                Text {
                                    textFormat: Text.PlainText
                                    objectName: "rateValue"
                                    width: Math.min(valueMetrics.advanceWidth + 1,
                                                    cell.width - 8 - cellSymbol.width - valueRow.spacing)
                                    text: cell.modelData.value
                                    font.pixelSize: Fonts.px(12)
                                    font.weight: Font.DemiBold
                                    color: Colors.primary
                                    maximumLineCount: 1
                                    fontSizeMode: Text.HorizontalFit
                                    minimumPixelSize: Math.max(1, Math.round(Fonts.px(12) * 0.7))
                                    elide: Text.ElideRight
                                    TextMetrics {
                                        id: valueMetrics
                                        font.pixelSize: Fonts.px(12)
                                        font.weight: Font.DemiBold
                                        text: cell.modelData.value
                                    }
                                }
                            }
                            Text {
                                textFormat: Text.PlainText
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

        PanelToolGrid {
            width: parent.width
            panel: view.panel
        }
    }
}
