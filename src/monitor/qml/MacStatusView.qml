pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Monitor

// Mac Status: the disk gauge, four rings and the battery gauge, the processor
// and graphics charts, and the memory card with the pressure, the memory line
// and the space freed so far; the busiest processes.
Item {
    id: view
    required property MacStatus status
    required property ProcessMonitor processes
    // Reads while shown; off, the state is only what it is given.
    property bool readOnShow: true
    signal openPage(string page)
    signal freeUp()
    objectName: "page_monitor"

    Binding {
        target: view.status
        property: "active"
        value: view.visible
        when: view.readOnShow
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
                title: Lang.pick("本机状态", "Mac Status")
                subtitle: view.status.subtitle
            }

            GlassCard {
                objectName: "macStatusGauges"
                width: column.width
                padding: 18
                radius: 16
                MacStatusGauges {
                    width: parent.width
                    status: view.status
                }
            }

            Row {
                width: column.width
                spacing: 18
                // One height for both, when one caption takes two lines.
                LiveChartCard {
                    id: cpuChart
                    objectName: "cpuChart"
                    width: (column.width - 18) / 2
                    height: Math.max(cpuChart.implicitHeight, gpuChart.implicitHeight)
                    title: "CPU"
                    chart: view.status.cpuChart
                }
                LiveChartCard {
                    id: gpuChart
                    objectName: "gpuChart"
                    width: (column.width - 18) / 2
                    height: Math.max(cpuChart.implicitHeight, gpuChart.implicitHeight)
                    title: "GPU"
                    chart: view.status.gpuChart
                }
            }

            // Side by side while each card has its room at this text size;
            // one above the other, full width, when the page is narrower.
            Grid {
                id: bottom
                readonly property bool sideBySide: (column.width - 18) / 2
                                                   >= Math.max(processCard.neededWidth, memoryCard.neededWidth)
                readonly property real cardWidth: sideBySide ? (column.width - 18) / 2 : column.width
                width: column.width
                columns: sideBySide ? 2 : 1
                spacing: 18
                ProcessCard {
                    id: processCard
                    width: bottom.cardWidth
                    monitor: view.processes
                    sampleOnShow: view.readOnShow
                    onFreeUp: view.freeUp()
                }
                MacStatusMemoryCard {
                    id: memoryCard
                    width: bottom.cardWidth
                    card: view.status.memoryCard
                    onOpenHistory: view.openPage("journal")
                }
            }
        }
    }
}
