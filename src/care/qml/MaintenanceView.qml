pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Care

// Maintenance: the care jobs, each with its button and its last outcome (an
// unavailable one says so); the AI services' reachability; the speed test.
Item {
    id: view
    required property MaintenanceModel model
    objectName: "page_maintenance"

    function outcomeColor(outcome) {
        return outcome === "ok" ? Colors.green : outcome === "failed" ? Colors.orange : Colors.secondary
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
                title: Lang.pick("系统维护", "Maintenance")
                subtitle: Lang.pick("排查系统问题的常用维护任务", "Common care jobs for system trouble")
            }

            Group_ {
                width: column.width
                title: Lang.pick("维护任务", "Care Jobs")
                GlassCard {
                    width: parent.width
                    padding: 0
                    Column {
                        width: parent.width
                        Repeater {
                            model: view.model.jobs
                            delegate: SettingsRow {
                                id: jobRow
                                required property var modelData
                                objectName: "job_" + modelData.id
                                width: parent.width
                                symbol: modelData.symbol
                                locked: !modelData.available
                                title: modelData.title
                                detail: modelData.available ? modelData.detail
                                                            : Lang.pick("这台电脑上不可用", "Not available on this computer")
                                Row {
                                    spacing: 10
                                    Text {
                                        textFormat: Text.PlainText
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: jobRow.modelData.message.length > 0 && !jobRow.modelData.running
                                        text: jobRow.modelData.message
                                        font: Fonts.scaledSystem11
                                        color: view.outcomeColor(jobRow.modelData.outcome)
                                        elide: Text.ElideRight
                                        width: Math.min(implicitWidth, 220)
                                        // A cut message is read whole on hover.
                                        HoverHandler {
                                            id: messageHover
                                        }
                                        ToolTip.visible: messageHover.hovered && truncated
                                        ToolTip.text: Files.asWritten(text)
                                    }
                                    VeskButton {
                                        objectName: "run_" + jobRow.modelData.id
                                        text: jobRow.modelData.admin ? Lang.pick("运行（需密码）", "Run (password)")
                                                                     : Lang.pick("运行", "Run")
                                        enabled: jobRow.modelData.available && !jobRow.modelData.running
                                        busy: jobRow.modelData.running
                                        onClicked: view.model.run(jobRow.modelData.id)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Group_ {
                width: column.width
                title: Lang.pick("AI 服务连通", "AI Services")
                GlassCard {
                    width: parent.width
                    Column {
                        width: parent.width
                        spacing: 10
                        Row {
                            spacing: 12
                            VeskButton {
                                objectName: "checkServices"
                                text: Lang.pick("检测连通", "Check Now")
                                symbol: "network"
                                enabled: view.model.networkFeatures && !view.model.checking
                                busy: view.model.checking
                                onClicked: view.model.checkServices()
                            }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "networkOffNote"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: !view.model.networkFeatures
                                text: Lang.pick("联网功能已关闭，不会发出任何请求", "Network features are off; nothing is sent")
                                font: Fonts.scaledSystem12
                                color: Colors.orange
                            }
                        }
                        Repeater {
                            model: view.model.services
                            delegate: Row {
                                required property var modelData
                                spacing: 12
                                Text {
                                    textFormat: Text.PlainText
                                    width: 320
                                    text: parent.modelData.base
                                    font: Fonts.scaledSystem12
                                    color: Colors.primary
                                    elide: Text.ElideRight
                                    // A long address cut short is read whole on hover.
                                    HoverHandler {
                                        id: baseHover
                                    }
                                    ToolTip.visible: baseHover.hovered && truncated
                                    ToolTip.text: Files.asWritten(text)
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    text: parent.modelData.text
                                    font: Fonts.system(12, Font.DemiBold)
                                    color: parent.modelData.state === "reachable" ? Colors.green
                                         : parent.modelData.state === "unreachable" ? Colors.orange : Colors.secondary
                                }
                            }
                        }
                    }
                }
            }

            Group_ {
                width: column.width
                title: Lang.pick("网速测试", "Speed Test")
                GlassCard {
                    width: parent.width
                    padding: 0
                    SettingsRow {
                        objectName: "speedTestRow"
                        width: parent.width
                        symbol: "speedometer"
                        title: Lang.pick("测一下网速", "Test the network speed")
                        detail: view.model.speedTesting ? Lang.pick("正在测速，最多 20 秒…", "Testing, up to 20 seconds…")
                              : !view.model.networkFeatures ? Lang.pick("联网功能已关闭，不会发出任何请求", "Network features are off; nothing is sent")
                              : view.model.speedResult.length > 0 ? view.model.speedResult
                              : Lang.pick("下载、上传速度和延迟", "Download and upload speed, and latency")
                        VeskButton {
                            objectName: "runSpeedTest"
                            text: view.model.speedResult.length > 0 ? Lang.pick("再测一次", "Test Again")
                                                                     : Lang.pick("测速", "Test Speed")
                            enabled: view.model.networkFeatures && !view.model.speedTesting
                            busy: view.model.speedTesting
                            onClicked: view.model.runSpeedTest()
                        }
                    }
                }
            }
        }
    }
}
