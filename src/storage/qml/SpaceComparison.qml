pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// The comparison of the latest record with an earlier one: the period, the
// free-space summary, what grew (with what the folders do not explain) and
// what shrank.
Column {
    id: comparison
    required property SpaceGrowthPage page
    objectName: "ledgerComparison"
    spacing: 20

    signal openSystemData()

    readonly property var summary: page.summary

    Row {
        spacing: 10
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.pick("对比", "Compare with")
            font: Fonts.scaledSystem12
            color: Colors.secondary
        }
        SegmentedPicker {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(360, comparison.width - 100)
            accessibleName: Lang.pick("对比", "Compare with")
            valueRole: "raw"
            labelRole: "title"
            segmentName: "ledgerPeriod_"
            options: comparison.page.periods
            value: comparison.page.ledger ? comparison.page.ledger.period : ""
            onPicked: raw => { comparison.page.ledger.period = raw }
        }
    }

    GlassCard {
        objectName: "ledgerSummary"
        width: comparison.width
        padding: 18
        radius: 16
        Row {
            width: parent.width
            spacing: 14
            Symbol {
                id: summaryIcon
                anchors.verticalCenter: parent.verticalCenter
                name: comparison.summary.symbol || ""
                size: Fonts.px(26)
                color: comparison.summary.orange ? Colors.orange : Theme.palette.space
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 14 - summaryIcon.width
                spacing: 3
                Text {
                    textFormat: Text.PlainText
                    objectName: "ledgerHeadline"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: comparison.summary.headline || ""
                    font: Fonts.brand(14, Font.Bold)
                    color: Colors.primary
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: comparison.summary.body || ""
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                }
            }
        }
    }

    Row {
        visible: comparison.page.capturing
        spacing: 8
        Spinner { anchors.verticalCenter: parent.verticalCenter; size: 14 }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.pick("正在记录最新的一笔…", "Recording the latest numbers…")
            font: Fonts.scaledSystem12
            color: Colors.secondary
        }
    }

    SectionTitle {
        text: Lang.pick("变大的地方", "What Grew")
    }
    LedgerPanel {
        objectName: "ledgerGrowers"
        width: comparison.width
        Text {
            textFormat: Text.PlainText
            visible: comparison.page.growers.length === 0 && !comparison.page.showsUnexplained
            width: parent.width
            padding: 16
            wrapMode: Text.Wrap
            text: Lang.pick("这段时间没有文件夹明显变大。", "No folder grew noticeably in this period.")
            font: Fonts.scaledSystem12
            color: Colors.secondary
        }
        Repeater {
            model: comparison.page.growers
            delegate: SpaceChangeRow {
                required property var modelData
                required property int index
                width: parent.width
                page: comparison.page
                change: modelData
                first: index === 0
            }
        }
        Item {
            id: unexplained
            objectName: "ledgerUnexplained"
            visible: comparison.page.showsUnexplained
            width: parent.width
            height: visible ? Math.max(unexplainedText.implicitHeight, 28) + 20 : 0
            Rectangle {
                visible: comparison.page.growers.length > 0
                x: 56
                width: parent.width - 56
                height: 0.5
                color: Colors.alpha(Colors.base, 0.1)
            }
            IconBadge {
                id: gearBadge
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                symbol: "gearshape.2"
                color: Colors.secondary
                size: 28
            }
            Column {
                id: unexplainedText
                anchors.left: gearBadge.right
                anchors.leftMargin: 12
                anchors.right: unexplainedAmount.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    text: Lang.pick("系统和其他", "System & Other")
                    font: Fonts.scaledSystem12
                    color: Colors.primary
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: Lang.pick("可用空间少掉的部分里，上面这些文件夹解释不了的：系统更新、虚拟内存、没记账的位置等。",
                                    "Space used that the folders above don't explain: system updates, virtual memory and untracked places.")
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                }
            }
            Row {
                id: unexplainedAmount
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: comparison.page.unexplainedText
                    font: Fonts.digits(12, Font.DemiBold)
                    color: Colors.orange
                }
                VeskButton {
                    objectName: "ledgerSystemData"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("看系统数据", "System Data")
                    onClicked: comparison.openSystemData()
                }
            }
        }
    }

    SectionTitle {
        visible: comparison.page.shrinkers.length > 0
        text: Lang.pick("变小的地方", "What Shrank")
    }
    LedgerPanel {
        objectName: "ledgerShrinkers"
        visible: comparison.page.shrinkers.length > 0
        width: comparison.width
        Repeater {
            model: comparison.page.shrinkers
            delegate: SpaceChangeRow {
                required property var modelData
                required property int index
                width: parent.width
                page: comparison.page
                change: modelData
                first: index === 0
            }
        }
    }
}
