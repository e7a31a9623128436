pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Monitor

// The busiest processes: tabs for processor, memory, energy and network, a
// quit button on application rows (not on ours), and the way to the free-up
// sheet. The monitor samples while the card is shown.
GlassCard {
    id: card
    required property ProcessMonitor monitor
    // Off in tests that drive the monitor themselves.
    property bool sampleOnShow: true
    signal freeUp()
    // A full list: five rows of 24 with their spacing.
    readonly property real fullListHeight: 5 * 24 + 4 * 10
    // The width at which the title sits beside "Free Up" and every tab reads
    // whole, at the current text size: the page sets the card no narrower
    // when it can.
    readonly property real neededWidth: Math.ceil(Math.max(headingSymbol.width + heading.spacing + headingText.implicitWidth
                                                           + 12 + freeUp.implicitWidth, 240, tabs.wholeWidth))
                                        + 2 * padding
    objectName: "processCard"
    padding: 16
    radius: 16

    Binding {
        target: card.monitor
        property: "active"
        value: card.visible && card.Window.window !== null && card.Window.window.visibility !== Window.Minimized
               && card.Window.window.visibility !== Window.Hidden
        when: card.sampleOnShow
    }

    Column {
        width: parent.width
        spacing: 10
        // The title with "Free Up"; the tabs under them, as the card shares
        // the page's width with the memory card.
        Item {
            width: parent.width
            height: Math.max(heading.height, freeUp.height)
            Row {
                id: heading
                objectName: "processHeading"
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Symbol {
                    id: headingSymbol
                    anchors.verticalCenter: parent.verticalCenter
                    name: "list.number"
                    size: 14
                    color: Colors.primary
                }
                Text {
                    id: headingText
                    textFormat: Text.PlainText
                    // Cut only when the card is narrower than it asks.
                    width: Math.max(0, Math.min(implicitWidth, heading.parent.width - freeUp.width - 12 - x))
                    elide: Text.ElideRight
                    text: Lang.pick("占用排行", "Top Processes")
                    font: Fonts.brand(14, Font.Bold)
                    color: Colors.primary
                }
            }
            VeskButton {
                id: freeUp
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                objectName: "freeUpButton"
                text: Lang.pick("释放", "Free Up")
                symbol: "bolt.badge.checkmark"
                ToolTip.visible: hovered
                ToolTip.text: Lang.pick("检查高占用应用：选中后退出不需要的程序",
                                        "Check busy apps and quit the ones you don't need")
                onClicked: card.freeUp()
            }
        }
        SegmentedPicker {
            id: tabs
            objectName: "processTabs"
            width: Math.min(parent.width, Math.max(240, wholeWidth))
            segmentName: "processTab"
            options: [
                { value: 0, label: "CPU" },
                { value: 1, label: Lang.pick("内存", "Memory") },
                { value: 2, label: Lang.pick("耗电", "Energy") },
                { value: 3, label: Lang.pick("网络", "Network") }
            ]
            value: card.monitor.mode
            onPicked: value => card.monitor.mode = value
        }

        // The list keeps the height of a full one (five rows): a tab with a
        // short list or an empty state does not shorten the card, and the
        // page does not move under the pointer on a change of tab.
        Item {
            width: parent.width
            height: Math.max(list.height, card.fullListHeight)
            Column {
                id: list
                width: parent.width
                spacing: 10
                Repeater {
                    model: card.monitor.rows
                    delegate: Item {
                        id: row
                        required property var modelData
                        objectName: "processRow_" + modelData.pid
                        width: parent.width
                        height: 24
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10
                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 22
                                name: row.modelData.app ? "macwindow" : "gearshape.fill"
                                size: 16
                                color: Colors.secondary
                            }
                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                width: row.width - 150
                                text: row.modelData.name
                                elide: Text.ElideRight
                                font: Fonts.scaledSystem12
                                color: Colors.primary
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.right: quitSlot.left
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.value
                            font: Fonts.scaledSystem12
                            color: Colors.secondary
                        }
                        Item {
                            id: quitSlot
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            height: 16
                            Symbol {
                                objectName: "quit_" + row.modelData.pid
                                visible: row.modelData.canQuit
                                anchors.centerIn: parent
                                name: "xmark.circle.fill"
                                size: 14
                                color: Colors.tertiary
                                ToolTip.visible: quitHover.hovered
                                ToolTip.text: Lang.pick("退出此应用", "Quit this app")
                                HoverHandler { id: quitHover }
                                TapHandler { onTapped: card.monitor.quit(row.modelData.pid) }
                            }
                        }
                    }
                }

                // The empty states: no energy figure exists here; the network list
                // fills a pass after the first; the others are being read.
                Text {
                    textFormat: Text.PlainText
                    objectName: "processEmpty"
                    visible: card.monitor.rows.length === 0 && card.monitor.mode >= 2
                    width: parent.width
                    height: card.fullListHeight
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: card.monitor.mode === 2 ? Lang.pick("此系统无法提供能耗数据", "Not available on this system")
                                                  : Lang.pick("正在统计网速…（没有程序在联网时这里为空）",
                                                              "Measuring… (empty when nothing is using the network)")
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                }
                Item {
                    visible: card.monitor.rows.length === 0 && card.monitor.mode < 2
                    width: parent.width
                    height: card.fullListHeight
                    Spinner { anchors.centerIn: parent; size: 16 }
                }
            }
        }
    }
}
