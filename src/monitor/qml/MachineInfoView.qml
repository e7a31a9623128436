pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Monitor

// About This Mac: the machine's facts, its battery and twelve rows of
// details. The page state gathers while the view is on screen.
Item {
    id: view
    required property MachineInfoPage model
    // Gathers while shown; off, the state is only what it is given.
    property bool gatherOnShow: true
    readonly property var battery: view.model.battery
    objectName: "page_machine"

    Binding {
        target: view.model
        property: "active"
        value: view.visible
        when: view.gatherOnShow
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.height + 56
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 28
            y: 28
            width: scroll.width - 56
            spacing: 18

            PageHeader {
                width: column.width
                title: Lang.pick("本机信息", "About This Mac")
                subtitle: Lang.pick("这台 Mac 的硬件、系统与电池状况", "Hardware, system and battery of this Mac")
            }

            Column {
                width: column.width
                spacing: 2
                visible: view.model.refreshNote.length > 0
                Text {
                    textFormat: Text.PlainText
                    objectName: "machineRefreshNote"
                    width: parent.width
                    text: view.model.refreshNote
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                    wrapMode: Text.Wrap
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: Lang.pick("电池来自系统传感器，容量健康度为估算；磁盘使用系统重要用途可用容量；IP 为当前活动局域网 IPv4。",
                                    "Battery uses system sensors; health is estimated. Disk shows capacity available for important use. IP is active local IPv4.")
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                    wrapMode: Text.Wrap
                }
            }

            MachineHeroCard {
                width: column.width
                model: view.model
            }

            GlassCard {
                objectName: "machineBatteryCard"
                width: column.width
                padding: 22
                radius: 16
                visible: view.battery.capacityText !== undefined
                MachineBatteryCard {
                    width: parent.width
                    battery: view.model.battery
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "machineNoBattery"
                visible: view.model.loaded && view.battery.capacityText === undefined
                text: Lang.pick("电池信息不可用（无电池或暂时无法读取）。",
                                "Battery information unavailable: no battery or a temporary read failure.")
                font: Fonts.scaledSystem12
                color: Colors.secondary
            }

            GlassCard {
                width: column.width
                padding: 0
                radius: 16
                Column {
                    width: parent.width
                    opacity: view.model.loaded ? 1 : 0.35
                    Repeater {
                        model: view.model.rows
                        MachineInfoRow {
                            required property var modelData
                            required property int index
                            width: parent.width
                            row: modelData
                            loaded: view.model.loaded
                            showDivider: index < view.model.rows.length - 1
                            onToggleSerial: view.model.showSerial = !view.model.showSerial
                        }
                    }
                }
            }
        }
    }
}
