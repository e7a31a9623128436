pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Cleaning
import Vesk.Design

// The result of a chat app's scan: the four kind chips, the age picker, and
// either the largest matching files or the card that says why none match.
Column {
    id: list
    property ChatModel chat
    // Why no file is listed: { title, detail, showAll }.
    readonly property var empty: chat ? chat.emptyState : ({})
    spacing: 16

    // Kind chips: as many columns of at least 200 as fit.
    Grid {
        id: kinds
        readonly property int cols: Math.max(1, Math.min(4, Math.floor((list.width + 12) / (200 + 12))))
        width: list.width
        columns: cols
        spacing: 12
        Repeater {
            model: list.chat ? list.chat.kinds : []
            delegate: AbstractButton {
                id: kindChip
                required property var modelData
                objectName: "chatKind_" + kindChip.modelData.raw
                width: (kinds.width - (kinds.cols - 1) * 12) / kinds.cols
                padding: 14
                onClicked: list.chat.toggleType(kindChip.modelData.raw)
                background: CardSurface { radius: 18 }
                contentItem: Row {
                    spacing: 12
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: kindChip.modelData.checked ? "checkmark.circle.fill" : "circle"
                        color: kindChip.modelData.checked ? Theme.palette.accent : Colors.secondary
                        size: 18
                    }
                    IconBadge { anchors.verticalCenter: parent.verticalCenter; symbol: kindChip.modelData.symbol; color: Theme.palette.accent; size: 36 }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: kindChip.availableWidth - 18 - 36 - 24
                        spacing: 2
                        Text { textFormat: Text.PlainText; text: kindChip.modelData.title; font: Fonts.brand(14, Font.Bold); color: Colors.primary }
                        Text { textFormat: Text.PlainText; text: kindChip.modelData.summary; font: Fonts.digits(10.5); color: Colors.secondary }
                        Text {
                            textFormat: Text.PlainText
                            visible: text.length > 0
                            width: parent.width
                            text: kindChip.modelData.note
                            font: Fonts.scaledSystem10
                            color: Colors.orange
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }

    // Age picker.
    GlassCard {
        width: list.width
        padding: 14
        radius: 16
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: Lang.pick("只清理早于", "Only files older than"); font: Fonts.system(13); color: Colors.primary }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: segments.width
                height: segments.height
                radius: 8
                color: Colors.alpha(Colors.base, 0.06)
                Row {
                    id: segments
                    padding: 2
                    Repeater {
                        model: [
                            { value: 0, title: Lang.pick("全部", "Any age") },
                            { value: 1, title: Lang.pick("1 个月", "1 month") },
                            { value: 3, title: Lang.pick("3 个月", "3 months") },
                            { value: 6, title: Lang.pick("6 个月", "6 months") },
                            { value: 12, title: Lang.pick("1 年", "1 year") }
                        ]
                        delegate: AbstractButton {
                            id: segment
                            required property var modelData
                            objectName: "chatAge_" + segment.modelData.value
                            readonly property bool chosen: list.chat && list.chat.olderThanMonths === segment.modelData.value
                            padding: 0
                            onClicked: list.chat.olderThanMonths = segment.modelData.value
                            background: Rectangle {
                                radius: 6
                                color: segment.chosen ? Theme.palette.surface : "transparent"
                                border.width: segment.chosen ? 0.5 : 0
                                border.color: Colors.alpha(Colors.base, 0.12)
                            }
                            leftPadding: 12
                            rightPadding: 12
                            topPadding: 4
                            bottomPadding: 4
                            contentItem: SteadyLabel {
                                text: segment.modelData.title
                                font: Fonts.system(12)
                                heavyFont: Fonts.system(12, Font.DemiBold)
                                heavy: segment.chosen
                                color: Colors.primary
                            }
                        }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                visible: text.length > 0
                text: Lang.pick("的文件", "")
                font: Fonts.system(13)
                color: Colors.primary
            }
        }
    }

    // The largest matching files.
    Column {
        visible: list.chat && list.chat.filteredCount > 0
        width: list.width
        spacing: 8
        Row {
            spacing: 8
            Text { textFormat: Text.PlainText; text: Lang.pick("最大的文件", "Largest Files"); font: Fonts.brand(14, Font.Bold); color: Colors.primary }
            Text { textFormat: Text.PlainText; anchors.baseline: parent.children[0].baseline; text: Lang.pick("点击文件可以预览", "Click a file to preview"); font: Fonts.scaledSystem10_5; color: Colors.tertiary }
        }
        Item {
            width: list.width
            height: rows.height + 8
            CardSurface { anchors.fill: parent; radius: 18 }
            Column {
                id: rows
                y: 4
                width: parent.width
                spacing: 2
                Repeater {
                    id: rowRepeater
                    model: list.chat ? list.chat.rows : []
                    delegate: AbstractButton {
                        id: fileRow
                        required property var modelData
                        required property int index
                        objectName: "chatRow_" + fileRow.index
                        width: rows.width
                        height: 50
                        hoverEnabled: true
                        onClicked: {
                            const urls = list.chat.rows.map(r => Files.urlOf(r.url))
                            QuickLook.show(urls, urls[fileRow.index])
                        }
                        background: Rectangle { radius: 10; color: fileRow.hovered ? Colors.alpha(Colors.base, 0.05) : "transparent" }
                        contentItem: Row {
                            leftPadding: 14
                            spacing: 10
                            Thumbnail {
                                anchors.verticalCenter: parent.verticalCenter
                                url: Files.urlOf(fileRow.modelData.url)
                                size: 34
                                fallback: fileRow.modelData.symbol
                            }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                width: fileRow.width - 14 - 34 - 80 - 20 - 14 - 3 * 10
                                spacing: 1
                                Text { textFormat: Text.PlainText; width: parent.width; text: fileRow.modelData.name; font: Fonts.system(13); color: Colors.primary; elide: Text.ElideMiddle; maximumLineCount: 1 }
                                Text { textFormat: Text.PlainText; text: fileRow.modelData.date; font: Fonts.scaledSystem10_5; color: Colors.secondary }
                            }
                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                width: 80
                                horizontalAlignment: Text.AlignRight
                                text: fileRow.modelData.size
                                font: Fonts.digits(12)
                                color: Colors.primary
                            }
                            RevealButton {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 20
                                path: fileRow.modelData.url
                            }
                        }
                    }
                }
            }
        }
        Rectangle {
            visible: list.chat && list.chat.moreText.length > 0
            width: moreLabel.width
            height: moreLabel.height
            radius: 8
            color: Colors.alpha(Colors.base, 0.05)
            Text {
                id: moreLabel
                textFormat: Text.PlainText
                padding: 10
                text: list.chat ? list.chat.moreText : ""
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
            }
        }
    }

    // Nothing to show.
    GlassCard {
        objectName: "chatEmpty"
        visible: list.chat && list.chat.filteredCount === 0
        width: list.width
        padding: 18
        radius: 16
        Row {
            width: parent.width
            spacing: 14
            Symbol { name: "info.circle.fill"; color: Theme.palette.accent; size: Fonts.px(17) }
            Column {
                width: parent.width - 14 - Fonts.px(17)
                spacing: 6
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: list.empty.title || ""
                    font: Fonts.brand(14, Font.Bold)
                    color: Colors.primary
                    wrapMode: Text.Wrap
                }
                Text {
                    textFormat: Text.PlainText
                    visible: text.length > 0
                    width: parent.width
                    text: list.empty.detail || ""
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                    wrapMode: Text.Wrap
                }
                VeskButton {
                    objectName: "chatShowAll"
                    visible: list.empty.showAll === true
                    text: Lang.pick("改为「全部」，查看这些文件", "Show all of them")
                    symbol: "list.bullet"
                    onClicked: list.chat.olderThanMonths = 0
                }
            }
        }
    }
}
