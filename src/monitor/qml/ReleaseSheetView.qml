pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Monitor

// "Check Busy Apps": the user's busy programs as cards to choose, the system's
// as a view-only group, the local AI models with their unload buttons, the
// outcome of the last quit and the action bar.
Column {
    id: sheet
    required property ReleaseSheet release
    required property LocalModels models
    signal done()
    objectName: "releaseSheet"
    width: 650
    padding: 24
    spacing: 16

    readonly property real inner: width - 2 * padding

    // Header
    Item {
        width: sheet.inner
        height: Math.max(titles.height, tools.height)
        Column {
            id: titles
            spacing: 2
            Text {
                textFormat: Text.PlainText
                text: Lang.pick("检查高占用应用", "Check Busy Apps")
                font: Fonts.system(22, Font.DemiBold)
                color: Colors.primary
            }
            Text {
                textFormat: Text.PlainText
                objectName: "releaseTotals"
                text: sheet.release.sampling ? Lang.pick("正在测量…", "Measuring…") : sheet.release.totalsText
                font: Fonts.scaledSystem12
                color: Colors.secondary
                ToolTip.visible: totalsHover.hovered && !sheet.release.sampling
                ToolTip.text: Lang.pick("本次采样列表的合计，CPU 多核运行时可超过 100%",
                                        "Totals of the sampled list; multicore CPU may exceed 100%")
                HoverHandler { id: totalsHover }
            }
        }
        Row {
            id: tools
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            SegmentedPicker {
                objectName: "releaseSortPicker"
                width: 110
                enabled: sheet.visible && !sheet.release.working
                accessibleName: Lang.pick("按占用显示", "Show usage by")
                options: [{ value: false, label: "CPU" }, { value: true, label: "GPU" }]
                value: sheet.release.sortByGPU
                onPicked: value => sheet.release.sortByGPU = value
            }
            VeskButton {
                objectName: "measureAgain"
                symbol: "arrow.clockwise"
                width: 30
                enabled: !sheet.release.sampling && !sheet.release.working
                ToolTip.visible: hovered
                ToolTip.text: Lang.pick("重新测量", "Measure Again")
                Accessible.name: Lang.pick("重新测量", "Measure Again")
                onClicked: sheet.release.measureAgain()
            }
        }
    }

    // Measuring
    Column {
        visible: sheet.release.sampling
        width: sheet.inner
        height: 220
        topPadding: 80
        spacing: 10
        Spinner { anchors.horizontalCenter: parent.horizontalCenter; size: 20 }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: Lang.pick("正在测量程序占用…", "Measuring app usage…")
            font: Fonts.scaledSystem12
            color: Colors.secondary
        }
    }

    // The list
    Flickable {
        visible: !sheet.release.sampling
        width: sheet.inner
        height: Math.max(200, Math.min(380, listColumn.height))
        contentHeight: listColumn.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Column {
            id: listColumn
            width: parent.width
            spacing: 14

            Row {
                visible: sheet.release.cards.length === 0
                anchors.horizontalCenter: parent.horizontalCenter
                height: 120
                spacing: 6
                Symbol { anchors.verticalCenter: parent.verticalCenter; name: "checkmark.circle.fill"; color: "#34c759"; size: 16 }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("目前没有需要退出的高占用程序", "No heavy programs to quit right now")
                    font: Fonts.scaledSystem12
                    color: Colors.primary
                }
            }

            Grid {
                visible: sheet.release.cards.length > 0
                columns: 3
                spacing: 12
                Repeater {
                    model: sheet.release.cards
                    delegate: ReleaseCard {
                        width: (listColumn.width - 24) / 3
                        byGPU: sheet.release.sortByGPU
                        enabled: sheet.visible && !sheet.release.working
                        onToggled: pid => sheet.release.toggle(pid)
                    }
                }
            }

            ReleaseSystemGroup {
                visible: sheet.release.systemRows.length > 0
                width: listColumn.width
                release: sheet.release
            }

            ReleaseModelsSection {
                visible: sheet.models.loaded.length > 0
                width: listColumn.width
                models: sheet.models
                working: sheet.release.working
                onUnload: (name, size) => sheet.release.unloadModel(name, size)
            }
        }
    }

    // Result
    Rectangle {
        visible: sheet.release.result.length > 0
        width: sheet.inner
        height: resultRow.height + 24
        radius: 12
        color: Colors.alpha(Theme.palette.accent, 0.06)
        Row {
            id: resultRow
            x: 12
            y: 12
            spacing: 6
            Symbol { name: "info.circle"; color: Colors.secondary; size: 13 }
            Text {
                textFormat: Text.PlainText
                objectName: "releaseResult"
                width: sheet.inner - 45
                text: sheet.release.result
                font: Fonts.scaledSystem12
                color: Colors.secondary
                wrapMode: Text.Wrap
            }
        }
    }

    // Action bar
    Rectangle {
        objectName: "releaseActionBar"
        width: sheet.inner
        // Taller when a larger text size wraps the texts beside the buttons.
        height: Math.max(58, texts.height + 20)
        radius: 16
        color: Qt.rgba(1, 1, 1, 0.11)
        border.width: 0.5
        border.color: Colors.alpha(Colors.base, 0.08)
        Column {
            id: texts
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            // The room left of the buttons.
            width: parent.width - 14 - buttons.width - 12 - 12
            spacing: 2
            Text {
                textFormat: Text.PlainText
                objectName: "releaseSummary"
                width: Math.min(implicitWidth, parent.width)
                wrapMode: Text.Wrap
                text: sheet.release.summary
                font: Fonts.system(12, Font.DemiBold)
                color: Colors.primary
            }
            Text {
                textFormat: Text.PlainText
                objectName: "releaseHint"
                width: Math.min(implicitWidth, parent.width)
                wrapMode: Text.Wrap
                text: Lang.pick("正常请求退出，请先保存工作；系统进程受保护",
                                "Quits normally — save your work first; system processes are protected")
                font: Fonts.system(10)
                color: Colors.secondary
            }
        }
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            VeskButton {
                anchors.verticalCenter: parent.verticalCenter
                objectName: "releaseDone"
                text: Lang.pick("完成", "Done")
                enabled: sheet.visible && !sheet.release.working
                onClicked: sheet.done()
            }
            VeskButton {
                anchors.verticalCenter: parent.verticalCenter
                objectName: "quitSelected"
                text: Lang.pick("退出所选", "Quit Selected")
                prominent: true
                busy: sheet.release.working
                enabled: !sheet.release.working && !sheet.release.sampling && sheet.release.selectedCount > 0
                opacity: sheet.release.selectedCount === 0 ? 0.45 : 1
                onClicked: sheet.release.quitSelected()
            }
        }
    }
    Shortcut {
        sequence: "Escape"
        enabled: sheet.visible && !sheet.release.working
        onActivated: sheet.done()
    }
}
