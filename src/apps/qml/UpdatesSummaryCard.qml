import QtQuick
import QtQuick.Controls
import Vesk.Design

// The top of the updates list: how many apps were checked, how many have no
// update feed or failed, when the check ran, and a retry for the failures.
Item {
    id: card
    property var summary: ({})
    signal retry()

    readonly property int failedCount: summary.failed || 0
    readonly property int unsupportedCount: summary.unsupported || 0
    implicitHeight: column.implicitHeight + 28

    CardSurface { anchors.fill: parent; radius: 18 }

    Column {
        id: column
        x: 14; y: 14
        width: card.width - 28
        spacing: 8

        Item {
            width: column.width
            height: Math.max(counts.implicitHeight, retryButton.visible ? retryButton.implicitHeight : 0)
            Row {
                id: counts
                anchors.verticalCenter: parent.verticalCenter
                spacing: 14
                Row {
                    spacing: 4
                    Symbol { anchors.verticalCenter: parent.verticalCenter; name: "checkmark.circle"; size: 12 * TextScale.current; color: Colors.primary }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "checkedCount"
                        text: Lang.pick("已检查 " + (card.summary.checked || 0) + " 个", "Checked " + (card.summary.checked || 0))
                        font: Fonts.scaledSystem12
                        color: Colors.primary
                    }
                }
                Row {
                    spacing: 4
                    visible: card.unsupportedCount > 0
                    Symbol { anchors.verticalCenter: parent.verticalCenter; name: "minus.circle"; size: 12 * TextScale.current; color: Colors.primary }
                    Text {
                        textFormat: Text.PlainText
                        text: Lang.pick(card.unsupportedCount + " 个无更新源", card.unsupportedCount + " without a feed")
                        font: Fonts.scaledSystem12
                        color: Colors.primary
                        HoverHandler { id: unsupportedHover }
                        ToolTip.visible: unsupportedHover.hovered
                        ToolTip.text: Files.asWritten(card.summary.unsupportedNames || "")
                    }
                }
                Row {
                    spacing: 4
                    visible: card.failedCount > 0
                    Symbol { anchors.verticalCenter: parent.verticalCenter; name: "exclamationmark.triangle"; size: 12 * TextScale.current; color: Colors.orange }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "failedCount"
                        text: Lang.pick(card.failedCount + " 个没查成", card.failedCount + " failed")
                        font: Fonts.scaledSystem12
                        color: Colors.orange
                    }
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 14
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("检查于 ", "Checked at ") + (card.summary.checkedAt || "")
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                }
                VeskButton {
                    id: retryButton
                    objectName: "retryFailedButton"
                    visible: card.failedCount > 0
                    text: Lang.pick("重试失败的", "Retry Failed")
                    onClicked: card.retry()
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            width: column.width
            visible: card.failedCount > 0
            text: Lang.pick("网络或更新源出错：", "Network or feed error: ") + (card.summary.failedNames || "")
            font: Fonts.scaledSystem10_5
            color: Colors.secondary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
