pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// The Space Growth page: which of the ledger's folders grew or shrank, what
// grew inside them, what the folders do not explain, and which large files
// arrived. Before the first record it offers to start; on the first day it
// shows today's sizes and the week's large files. The state is the ledger's
// and the page object's; the view only lays it out.
Item {
    id: view
    required property SpaceLedgerModel ledger
    objectName: "page_spaceGrowth"

    // The System Data page is opened by the application.
    signal openSystemData()

    readonly property alias page: growth

    SpaceGrowthPage {
        id: growth
        ledger: view.ledger
    }

    Component.onCompleted: growth.appear()

    Flickable {
        id: scroller
        objectName: "spaceGrowthScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 56
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { objectName: "pageScrollBar"; policy: size < 1.0 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

        Column {
            id: column
            x: 28
            y: 28
            width: scroller.width - 56
            spacing: 20

            PageHeader {
                width: column.width
                title: Lang.pick("空间增长", "Space Growth")
                subtitle: Lang.pick("这段时间哪些文件夹变大了、多了什么，一眼看清空间去哪了",
                                    "Which folders grew lately and what got added — see where your space went")
                VeskButton {
                    objectName: "ledgerRecordNow"
                    visible: growth.showRecordNow
                    text: Lang.pick("现在记一笔", "Record Now")
                    symbol: "arrow.clockwise"
                    onClicked: growth.recordNow()
                }
            }

            ScanningView {
                objectName: "ledgerMeasuring"
                visible: growth.state === "measuring"
                width: column.width
                height: visible ? 280 : 0
                title: Lang.pick("正在给各个文件夹量大小…第一次要一两分钟", "Measuring your folders… the first time takes a minute or two")
                detail: ""
                path: ""
                color: Theme.palette.space
            }

            StartView {
                objectName: "ledgerStart"
                visible: growth.state === "start"
                width: column.width
                height: visible ? Math.max(300, implicitHeight) : 0
                symbol: "chart.line.uptrend.xyaxis"
                color: Theme.palette.space
                title: Lang.pick("开始记账", "Start the Ledger")
                detail: Lang.pick("先给桌面、下载、文稿、应用缓存等文件夹量一次大小。之后每天自动记一笔，就能对比出哪里在长。只量大小，不删除任何东西。",
                                  "Measures Desktop, Downloads, Documents, caches and more once. After that it records daily so you can see what's growing. Only measures — nothing is deleted.")
                button: Lang.pick("开始", "Start")
                onAction: growth.recordNow()
            }

            SpaceFirstDay {
                width: column.width
                visible: growth.state === "firstDay"
                page: growth
            }

            SpaceComparison {
                width: column.width
                visible: growth.state === "comparison"
                page: growth
                onOpenSystemData: view.openSystemData()
            }

            Column {
                objectName: "ledgerAutoRecord"
                visible: growth.state === "firstDay" || growth.state === "comparison"
                x: 4
                width: column.width - 4
                spacing: 6

                Row {
                    spacing: 8
                    SmallSwitch {
                        id: autoSwitch
                        objectName: "ledgerAutoSwitch"
                        anchors.verticalCenter: parent.verticalCenter
                        checked: view.ledger.autoRecord
                        onToggled: view.ledger.autoRecord = checked
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: Lang.pick("每天自动记一笔", "Record automatically every day")
                        font: Fonts.scaledSystem12
                        color: Colors.primary
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: Lang.pick("由系统挑空闲的时候进行，低电量或过热时自动推迟。只记录文件夹大小，保存在本机，不会上传，也不会删除任何东西。",
                                    "macOS picks an idle moment; it waits when battery is low or the Mac is hot. Only folder sizes are recorded, kept on this Mac, never uploaded, and nothing is deleted.")
                    font: Fonts.scaledSystem10_5
                    color: Colors.tertiary
                }
            }
        }
    }
}
