pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQml
import Vesk.Design
import Vesk.Monitor

// The status panel's devices card: the current sound output with a menu to
// switch it, then the connected Bluetooth devices with their batteries.
Rectangle {
    id: section
    required property DevicesModel model
    objectName: "devicesSection"
    implicitWidth: 300
    implicitHeight: content.height + 18
    radius: 10
    color: Colors.alpha(Colors.primary, 0.04)

    Component.onCompleted: section.model.appear()

    Column {
        id: content
        x: 10
        y: 9
        width: parent.width - 20
        spacing: 8

        Row {
            id: outputRow
            spacing: 8
            Symbol {
                objectName: "outputSymbol"
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                name: section.model.currentSymbol
                size: Fonts.px(12)
                color: Colors.secondary
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("声音输出", "Output")
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
            }
            AbstractButton {
                id: outputButton
                objectName: "outputMenuButton"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, content.width - x)
                implicitWidth: labelMetrics.advanceWidth + 20
                implicitHeight: labelMetrics.height + 6
                text: section.model.currentName.length > 0 ? section.model.currentName : Lang.pick("未知", "Unknown")
                font: Fonts.system(10.5, Font.Medium)
                hoverEnabled: true
                Accessible.name: outputButton.text
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: Lang.pick("切换声音输出", "Switch sound output")
                onClicked: outputMenu.popup(outputButton, 0, outputButton.height)
                TextMetrics {
                    id: labelMetrics
                    text: outputButton.text
                    font: outputButton.font
                }
                background: Rectangle {
                    radius: 5
                    color: outputButton.hovered ? Colors.alpha(Colors.base, 0.06) : "transparent"
                }
                contentItem: Item {
                    Text {
                        objectName: "outputName"
                        anchors.verticalCenter: parent.verticalCenter
                        x: 4
                        width: parent.width - 16
                        // Device names are their owners' words, shown as written.
                        textFormat: Text.PlainText
                        text: outputButton.text
                        elide: Text.ElideRight
                        font: outputButton.font
                        color: Colors.primary
                    }
                    Symbol {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.down"
                        size: Fonts.px(8)
                        color: Colors.secondary
                    }
                }
            }
        }

        ThemedMenu {
            id: outputMenu
            objectName: "outputMenu"
            Instantiator {
                model: section.model.outputs
                delegate: MenuItem {
                    id: item
                    required property var modelData
                    readonly property bool chosen: item.modelData.id === section.model.current
                    objectName: "output_" + item.modelData.name
                    text: item.modelData.name
                    onTriggered: section.model.chooseOutput(item.modelData.id)
                    contentItem: Row {
                        spacing: 6
                        Symbol {
                            objectName: "outputItemSymbol"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            name: item.chosen ? "checkmark" : item.modelData.symbol
                            size: Fonts.px(11)
                            color: item.chosen ? Colors.primary : Colors.secondary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: item.modelData.name
                            font: Fonts.scaledSystem11
                            color: Colors.primary
                        }
                    }
                }
                onObjectAdded: (index, object) => outputMenu.insertItem(index, object as MenuItem)
                onObjectRemoved: (index, object) => outputMenu.removeItem(object as MenuItem)
            }
        }

        Repeater {
            model: section.model.devices
            delegate: Row {
                id: deviceRow
                required property var modelData
                objectName: "device_" + deviceRow.modelData.name
                spacing: 6
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    name: deviceRow.modelData.symbol
                    size: Fonts.px(11)
                    color: Colors.secondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, content.width - 24 - levels.width - 12)
                    textFormat: Text.PlainText
                    text: deviceRow.modelData.name
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    font: Fonts.scaledSystem10_5
                    color: Colors.primary
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    visible: deviceRow.modelData.levels.length === 0
                    text: Lang.pick("已连接", "Connected")
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                }
                Row {
                    id: levels
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Repeater {
                        model: deviceRow.modelData.levels
                        delegate: Row {
                            id: level
                            required property var modelData
                            spacing: 2
                            Text {
                                textFormat: Text.PlainText
                                objectName: "levelLabel"
                                visible: level.modelData.label.length > 0
                                text: level.modelData.label
                                font: Fonts.digits(10.5)
                                color: Colors.tertiary
                            }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "levelPercent"
                                text: level.modelData.percent + "%"
                                font: Fonts.digits(10.5)
                                color: level.modelData.low ? Colors.red : Colors.primary
                            }
                        }
                    }
                }
            }
        }

        Row {
            visible: section.model.devices.length === 0
            spacing: 6
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                name: "dot.radiowaves.left.and.right"
                size: Fonts.px(11)
                color: Colors.tertiary
            }
            Text {
                textFormat: Text.PlainText
                objectName: "bluetoothState"
                anchors.verticalCenter: parent.verticalCenter
                text: section.model.loadedOnce ? Lang.pick("没有已连接的蓝牙设备", "No Bluetooth devices connected")
                                               : Lang.pick("正在读取蓝牙设备…", "Reading Bluetooth devices…")
                font: Fonts.scaledSystem10_5
                color: Colors.tertiary
            }
        }
    }
}
