import QtQuick
import QtQuick.Controls
import Vesk.Cleaning
import Vesk.Design

// The bar under the junk results: the selection as a plan, Select
// Recommended, Clear and Review & Clean, with the hidden or skipped note.
Rectangle {
    id: bar
    property JunkPage page
    implicitHeight: row.implicitHeight + 24
    color: Theme.palette.sidebar

    Rectangle { width: parent.width; height: 1; color: Colors.alpha(Colors.primary, 0.1) }

    Row {
        id: row
        x: 22
        anchors.verticalCenter: parent.verticalCenter
        width: bar.width - 44
        spacing: 12

        VeskButton {
            id: suggest
            anchors.verticalCenter: parent.verticalCenter
            objectName: "selectRecommended"
            text: Lang.pick("选择建议项目", "Select Recommended")
            symbol: "sparkles"
            enabled: !bar.page.busy && bar.page.canSuggest
            ToolTip.text: Lang.pick("只加入符合默认策略的项目；需逐项确认的不会被勾上", "Adds only items that meet the default policy; review items are left alone")
            onClicked: bar.page.selectSuggested()
        }
        VeskButton {
            id: clear
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.pick("清空选择", "Clear")
            enabled: !bar.page.busy && bar.page.hasSelection
            onClicked: bar.page.clearSelection()
        }
        Column {
            id: summaryColumn
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - suggest.width - clear.width - reviewButton.width - 4 * row.spacing
            spacing: 1
            TextMetrics { id: fullSummary; font: summaryText.font; text: bar.page.summary }
            Text {
                id: summaryText
                textFormat: Text.PlainText
                objectName: "barSummary"
                width: parent.width
                text: fullSummary.width <= width ? bar.page.summary : bar.page.shortSummary
                font: Fonts.digits(13, Font.Bold)
                color: Colors.primary
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                objectName: "barNote"
                visible: text.length > 0
                width: parent.width
                text: bar.page.barNote
                font: Fonts.system(10.5)
                color: bar.page.barNoteWarns ? Colors.orange : Colors.secondary
                elide: Text.ElideRight
            }
        }
        VeskButton {
            id: reviewButton
            objectName: "reviewAndClean"
            anchors.verticalCenter: parent.verticalCenter
            prominent: true
            symbol: "checklist"
            busy: bar.page.busy
            text: Lang.pick("核对并清理…", "Review & Clean…")
            font: Fonts.brand(14, Font.Bold)
            leftPadding: 12 + 14
            rightPadding: 12 + 14
            topPadding: 8 + 6
            bottomPadding: 8 + 6
            enabled: bar.page.reviewEnabled
            onClicked: bar.page.openReview()
        }
    }
}
