pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Monitor

// Disk Health: one card per physical disk with its verdict from its own
// health log and a speed test. The page state reads the disks while the view
// is on screen and stops a running test when it leaves.
Item {
    id: view
    required property DiskHealthPage model
    // Reads while shown; off, the state is only what it is given.
    property bool readOnShow: true
    objectName: "page_diskHealth"

    readonly property string face: view.model.cards.length > 0 ? "list" : (view.model.loading ? "loading" : "empty")

    Binding {
        target: view.model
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
            spacing: 20

            PageHeader {
                width: column.width
                title: Lang.pick("硬盘健康", "Disk Health")
                subtitle: Lang.pick("硬盘健康指标、已报告的异常和读写速度；只读取数据，不改动任何东西",
                                    "Disk health indicators, reported errors and speed — read-only")
                VeskButton {
                    objectName: "diskRefresh"
                    visible: view.model.loaded && !view.model.loading
                    enabled: view.model.testing.length === 0
                    text: Lang.pick("重新读取", "Refresh")
                    symbol: "arrow.clockwise"
                    onClicked: view.model.load()
                }
            }

            ScanningView {
                objectName: "diskLoading"
                width: column.width
                height: 260
                visible: view.face === "loading"
                title: Lang.pick("正在读取硬盘健康数据…", "Reading disk health…")
                color: Theme.palette.accent
            }

            StartView {
                objectName: "diskEmpty"
                width: column.width
                height: Math.max(260, implicitHeight)
                visible: view.face === "empty"
                symbol: "internaldrive"
                color: Theme.palette.accent
                title: Lang.pick("没有读到硬盘", "No disks found")
                detail: Lang.pick("没能读取硬盘信息，稍后再试一次。", "Couldn't read disk info. Try again later.")
                button: Lang.pick("重新读取", "Refresh")
                onAction: view.model.load()
            }

            Repeater {
                model: view.face === "list" ? view.model.cards : []
                DiskHealthCard {
                    required property var modelData
                    width: column.width
                    page: view.model
                    card: modelData
                }
            }

            Text {
                textFormat: Text.PlainText
                width: column.width
                visible: view.face === "list"
                text: Lang.pick("测速会写入 1 GB 的临时文件再读回来，测完立即删除，通常几秒钟。寿命按硬盘自己报告的「已用百分比」计算，到 100% 后一般也还能继续用，但要注意备份。",
                                "The speed test writes a 1 GB temporary file and reads it back, then deletes it — usually a few seconds. Life is based on the drive's own \"percentage used\"; drives usually keep working past 100%, but keep backups.")
                font: Fonts.scaledSystem10_5
                color: Colors.tertiary
                wrapMode: Text.Wrap
            }
        }
    }
}
