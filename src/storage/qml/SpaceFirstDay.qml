pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design
import Vesk.Storage

// The first day of the ledger: today's numbers are in, the large files of
// the last seven days, and every folder's size now, largest first.
Column {
    id: firstDay
    required property SpaceGrowthPage page
    objectName: "ledgerFirstDay"
    spacing: 20

    // The week's files are searched once, when this section is first shown.
    onVisibleChanged: if (visible) page.loadRecent()
    Component.onCompleted: if (visible) page.loadRecent()

    GlassCard {
        width: firstDay.width
        padding: 18
        radius: 16
        Row {
            width: parent.width
            spacing: 14
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "calendar.badge.clock"
                size: Fonts.px(26)
                color: Theme.palette.space
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 14 - Fonts.px(26) - 8
                spacing: 3
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: Lang.pick("今天的账已经记下了", "Today's numbers are recorded")
                    font: Fonts.brand(14, Font.Bold)
                    color: Colors.primary
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: firstDay.page.firstDayBody
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                }
            }
        }
    }

    SectionTitle {
        text: Lang.pick("最近 7 天新加的大文件", "Large Files Added in the Last 7 Days")
    }
    LedgerPanel {
        objectName: "ledgerRecent"
        width: firstDay.width
        Row {
            visible: !firstDay.page.recentLoaded
            height: visible ? implicitHeight : 0
            padding: 16
            spacing: 8
            Spinner { anchors.verticalCenter: parent.verticalCenter; size: 14 }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("正在查找…", "Looking…")
                font: Fonts.scaledSystem12
                color: Colors.secondary
            }
        }
        Text {
            textFormat: Text.PlainText
            visible: firstDay.page.recentLoaded && firstDay.page.recent.length === 0
            height: visible ? implicitHeight : 0
            padding: 16
            text: Lang.pick("没有找到 10 MB 以上的新文件。", "No new files over 10 MB.")
            font: Fonts.scaledSystem12
            color: Colors.secondary
        }
        Column {
            visible: firstDay.page.recent.length > 0
            x: 16
            width: parent.width - 32
            topPadding: 10
            bottomPadding: 10
            spacing: 6
            Repeater {
                model: firstDay.page.recent
                delegate: SpaceNewFileLine {
                    required property var modelData
                    width: parent.width
                    page: firstDay.page
                    file: modelData
                }
            }
        }
    }

    SectionTitle {
        text: Lang.pick("现在各文件夹的大小", "Folder Sizes Now")
    }
    LedgerPanel {
        objectName: "ledgerSizes"
        width: firstDay.width
        Repeater {
            model: firstDay.page.folderSizes
            delegate: Item {
                id: sizeRow
                required property var modelData
                required property int index
                width: parent.width
                height: 40
                Rectangle {
                    visible: sizeRow.index > 0
                    x: 48
                    width: parent.width - 48
                    height: 0.5
                    color: Colors.alpha(Colors.base, 0.1)
                }
                Symbol {
                    id: sizeSymbol
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: sizeRow.modelData.symbol
                    size: Fonts.px(14)
                    color: Theme.palette.space
                }
                Text {
                    id: sizeTitle
                    textFormat: Text.PlainText
                    x: 48
                    anchors.verticalCenter: parent.verticalCenter
                    text: sizeRow.modelData.title
                    font: Fonts.scaledSystem12
                    color: Colors.primary
                }
                LedgerBadge {
                    anchors.left: sizeTitle.right
                    anchors.leftMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !sizeRow.modelData.complete
                    text: Lang.pick("部分位置读不到", "Partly unreadable")
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: sizeRow.modelData.size
                    font: Fonts.digits(12)
                    color: Colors.primary
                }
            }
        }
    }
}
