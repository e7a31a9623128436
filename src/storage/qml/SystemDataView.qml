pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// The System Data page: what the grey "System Data" share is, measured on
// request and explained in three tiers, with the phone backups and local
// snapshots that can be deleted from here. The state is the model's; the
// page only lays it out and forwards the user's choices.
Item {
    id: view
    required property SystemDataModel model
    // Measure as soon as the page is shown (once).
    property bool autoStart: false
    objectName: "page_systemData"

    // A part's button or the card's clean-up asks for another page.
    signal openPage(string page)
    // The footer's "Open" asks for the Full Disk Access settings.
    signal openFullDiskAccess()

    // The tiers' colours; a tier without one is drawn gray.
    readonly property var tierColors: ({ safe: Colors.green, review: Colors.orange, auto: "#8e8e93" })
    readonly property bool showsResults: model.measured && !model.running

    Component.onCompleted: model.autoStart(autoStart)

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
                title: Lang.pick("系统数据", "System Data")
                subtitle: Lang.pick("「储存空间」里灰色的「系统数据」都是什么", "What the grey \"System Data\" in Storage is")
                VeskButton {
                    objectName: "analyzeAgainButton"
                    visible: view.showsResults
                    enabled: !view.model.busy
                    text: Lang.pick("重新分析", "Analyze Again")
                    symbol: "arrow.clockwise"
                    onClicked: view.model.analyze()
                }
            }

            ScanningView {
                objectName: "systemDataScanning"
                visible: view.model.running
                width: column.width
                height: Math.max(scroll.height - 150, 260)
                title: Lang.pick("正在测量…", "Measuring…")
                color: Theme.palette.space
            }
            StartView {
                objectName: "systemDataStart"
                visible: !view.model.running && !view.model.measured
                width: column.width
                height: Math.max(scroll.height - 150, 260, implicitHeight)
                symbol: "internaldrive"
                color: Theme.palette.space
                title: Lang.pick("看看系统数据里有什么", "See what's in System Data")
                detail: Lang.pick("系统数据不是系统本身，大多是缓存、备份和 App 数据。分析只看大小，不会删东西。",
                                  "System Data isn't macOS itself — mostly caches, backups and app data. Analyzing only measures; nothing is deleted.")
                button: Lang.pick("开始分析", "Analyze")
                onAction: view.model.analyze()
            }

            SystemDataSummary {
                visible: view.showsResults
                width: column.width
                model: view.model
                tierColors: view.tierColors
                onCleanUp: view.openPage("junk")
            }

            Row {
                objectName: "systemDataMessage"
                visible: view.showsResults && view.model.message.length > 0
                leftPadding: 4
                spacing: 6
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "checkmark.circle"
                    color: Colors.secondary
                    size: 12 * TextScale.current
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, column.width - 30)
                    text: view.model.message
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                    wrapMode: Text.Wrap
                }
            }

            Repeater {
                model: view.showsResults ? view.model.sections : []
                delegate: SystemDataSection {
                    required property var modelData
                    width: column.width
                    entry: modelData
                    tint: view.tierColors[modelData.key] || "#8e8e93"
                    busy: view.model.busy
                    onDeleteBackup: url => view.model.askToDeleteBackup(url)
                    onDeleteSnapshots: view.model.confirmSnapshots = true
                    onAct: partID => view.model.act(partID)
                }
            }

            Column {
                objectName: "systemDataFooter"
                visible: view.showsResults
                width: column.width
                leftPadding: 4
                spacing: 6
                Text {
                    textFormat: Text.PlainText
                    width: column.width - 4
                    objectName: view.model.hostHasSnapshots ? "systemDataMacNote" : "systemDataHostNote"
                    text: view.model.hostHasSnapshots
                          ? Lang.pick("系统设置里显示的数字通常比这里大，多出来的是 macOS 自己管理的部分，不用处理。",
                                      "Settings usually shows a bigger number; the rest is managed by macOS itself and needs no action.")
                          : Lang.pick("这台电脑没有时间机器本地快照，也没有可显示的「可清除」空间。",
                                      "This system keeps no Time Machine local snapshots and has no purgeable space to show.")
                    font: Fonts.scaledSystem10_5
                    color: Colors.tertiary
                    wrapMode: Text.Wrap
                }
                Row {
                    visible: view.model.anyUnreadable
                    spacing: 8
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: Lang.pick("有些项目要打开「完全磁盘访问权限」才能看到。", "Some items need Full Disk Access to be measured.")
                        font: Fonts.scaledSystem10_5
                        color: Colors.tertiary
                    }
                    VeskButton {
                        objectName: "openFullDiskAccessButton"
                        anchors.verticalCenter: parent.verticalCenter
                        text: Lang.pick("去打开", "Open")
                        font: Fonts.scaledSystem11
                        topPadding: 3
                        bottomPadding: 3
                        onClicked: view.openFullDiskAccess()
                    }
                }
            }
        }
    }

    SystemDataDialogs {
        model: view.model
    }
}
