pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Product

// The My Feedback tab: this installation's feedback with the replies, the
// notice of a failed refresh over them, or the empty state.
Item {
    id: tab

    Column {
        objectName: "feedbackEmpty"
        anchors.centerIn: parent
        visible: FeedbackCenter.itemCount === 0
        spacing: 10
        Spinner {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: FeedbackCenter.loading
            size: 14
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !FeedbackCenter.loading
            text: "Pemmo"
            font: Fonts.system(40)
            color: Colors.primary
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !FeedbackCenter.loading
            text: Lang.pick("还没有发过反馈", "No feedback yet")
            font: Fonts.brand(14, Font.Bold)
            color: Colors.primary
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !FeedbackCenter.loading
            text: Lang.pick("在「写反馈」里说说你的想法吧", "Share your thoughts in the New tab")
            font: Fonts.scaledSystem12
            color: Colors.secondary
        }
    }

    ScrollView {
        anchors.fill: parent
        visible: FeedbackCenter.itemCount > 0
        clip: true
        contentWidth: availableWidth
        Column {
            width: tab.width - 12
            topPadding: 2
            bottomPadding: 2
            spacing: 10
            Row {
                objectName: "feedbackLoadFailed"
                visible: FeedbackCenter.loadFailed
                spacing: 6
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "wifi.exclamationmark"
                    size: 10.5 * TextScale.current
                    color: Colors.orange
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("暂时取不到最新回复，下面是上次看到的内容。",
                                    "Couldn't load the latest replies; showing what you saw last time.")
                    font: Fonts.scaledSystem10_5
                    color: Colors.orange
                }
            }
            Repeater {
                model: FeedbackCenter.rows
                delegate: FeedbackRow {
                    required property var modelData
                    width: tab.width - 14
                    item: modelData
                }
            }
        }
    }
}
