pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Storage

// One folder that grew or shrank: its symbol, title, sizes before and after,
// the change, a reveal button and, when there is more to see, a chevron that
// opens the biggest changes inside and (for the user's own folders that
// grew) the large files added in the period.
Column {
    id: row
    required property SpaceGrowthPage page
    property var change: ({})
    property bool first: true
    objectName: "ledgerRow_" + (change.path || "")

    readonly property color changeColor: change.grew ? Colors.orange : Colors.green

    Rectangle {
        visible: !row.first
        x: 56
        width: row.width - 56
        height: 0.5
        color: Colors.alpha(Colors.base, 0.1)
    }

    Item {
        width: row.width
        height: Math.max(badge.height, texts.implicitHeight) + 20

        IconBadge {
            id: badge
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            symbol: row.change.symbol || ""
            color: Theme.palette.space
            size: 28
        }
        Column {
            id: texts
            anchors.left: badge.right
            anchors.leftMargin: 12
            anchors.right: trailing.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Row {
                spacing: 6
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.change.title || ""
                    font: Fonts.scaledSystem12
                    color: Colors.primary
                }
                LedgerBadge {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !row.change.reliable
                    text: Lang.pick("部分读不到", "Partly unreadable")
                }
            }
            Text {
                textFormat: Text.PlainText
                text: (row.change.before || "") + " → " + (row.change.after || "")
                font: Fonts.digits(10.5)
                color: Colors.secondary
            }
        }
        Row {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: row.change.growth || ""
                font: Fonts.digits(12, Font.DemiBold)
                color: row.changeColor
            }
            RevealButton {
                anchors.verticalCenter: parent.verticalCenter
                plain: true
                path: row.change.path || ""
            }
            AbstractButton {
                objectName: "ledgerChevron"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.change.expandable === true
                focusPolicy: Qt.NoFocus
                Accessible.name: row.change.expanded ? Lang.pick("收起", "Collapse") : Lang.pick("展开", "Expand")
                onClicked: row.page.toggle(row.change.path)
                background: Item {}
                contentItem: Symbol {
                    name: "chevron.right"
                    size: Fonts.px(12)
                    color: Colors.secondary
                    rotation: row.change.expanded ? 90 : 0
                    Behavior on rotation { enabled: !MotionPolicy.reduced; SpringAnimation { spring: 4; damping: 0.85 } }
                }
            }
        }
    }

    Column {
        id: detail
        visible: row.change.expanded === true
        x: 56
        width: row.width - 56 - 16
        bottomPadding: 10
        spacing: 6

        Text {
            textFormat: Text.PlainText
            visible: (row.change.children || []).length > 0
            text: Lang.pick("变化最大的子文件夹", "Biggest changes inside")
            font: Fonts.system(10.5, Font.DemiBold)
            color: Colors.secondary
        }
        Repeater {
            model: row.change.children || []
            delegate: Item {
                id: childLine
                required property var modelData
                width: detail.width
                height: childName.implicitHeight
                Text {
                    id: childName
                    textFormat: Text.PlainText
                    width: Math.min(implicitWidth, parent.width - childChange.implicitWidth - childReveal.width - 24)
                    text: childLine.modelData.shown
                    font: Fonts.scaledSystem10_5
                    color: Colors.primary
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                }
                Text {
                    id: childChange
                    textFormat: Text.PlainText
                    anchors.right: childReveal.left
                    anchors.rightMargin: 8
                    text: childLine.modelData.change
                    font: Fonts.digits(10.5)
                    color: childLine.modelData.grew ? Colors.orange : Colors.green
                }
                RevealButton {
                    id: childReveal
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    plain: true
                    symbolSize: 11
                    path: childLine.modelData.path
                }
            }
        }

        Text {
            textFormat: Text.PlainText
            visible: row.change.showsNewFiles === true
            topPadding: 4
            text: Lang.pick("这段时间新加的大文件", "Large files added in this period")
            font: Fonts.system(10.5, Font.DemiBold)
            color: Colors.secondary
        }
        Row {
            visible: row.change.showsNewFiles === true && row.change.loadingFiles === true
            spacing: 6
            Spinner { anchors.verticalCenter: parent.verticalCenter; size: 10 }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("正在查找…", "Looking…")
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
            }
        }
        Repeater {
            model: row.change.showsNewFiles === true ? (row.change.newFiles || []) : []
            delegate: SpaceNewFileLine {
                required property var modelData
                width: detail.width
                page: row.page
                file: modelData
            }
        }
        Text {
            textFormat: Text.PlainText
            visible: row.change.showsNewFiles === true && row.change.loadingFiles !== true
                     && (row.change.newFiles || []).length === 0
            width: detail.width
            wrapMode: Text.Wrap
            text: Lang.pick("没有新加的大文件（10 MB 以上），可能是原有文件变大了。",
                            "No new large files (10 MB+); existing files may have grown.")
            font: Fonts.scaledSystem10_5
            color: Colors.tertiary
        }
    }
}
