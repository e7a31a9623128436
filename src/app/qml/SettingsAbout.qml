pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design
import Vesk.App
import Vesk.Product

// General › About: feedback and the clean history.
Column {
    id: tab
    required property SettingsModel section

    SettingsGroup {
        width: tab.width
        title: Lang.pick("关于", "About")
        PrefRow {
            symbol: "bubble.left.and.text.bubble.right.fill"
            tint: Theme.palette.care
            title: Lang.pick("反馈", "Feedback")
            note: Lang.pick("想要的功能、遇到的问题都可以说，会附上版本号 " + tab.section.versionText,
                            "Ideas or problems welcome; version " + tab.section.versionText + " is attached")
            // The unread replies, before the button.
            Rectangle {
                objectName: "feedbackUnreadBadge"
                visible: FeedbackCenter.unreadReplies > 0
                anchors.verticalCenter: parent.verticalCenter
                width: unreadText.implicitWidth + 12
                height: unreadText.implicitHeight + 4
                radius: height / 2
                color: Theme.palette.apps
                Text {
                    id: unreadText
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: Lang.pick(FeedbackCenter.unreadReplies + " 条新回复", FeedbackCenter.unreadReplies + " new")
                    font: Fonts.system(10, Font.DemiBold)
                    color: "white"
                }
            }
            VeskButton {
                objectName: "feedbackButton"
                text: Lang.pick("提反馈", "Send Feedback")
                onClicked: FeedbackCenter.openSheet()
            }
        }
        PrefRow {
            symbol: "clock.arrow.circlepath"
            tint: Theme.palette.soft
            title: Lang.pick("清理记录", "History")
            note: tab.section.totalFreedText
            VeskButton {
                objectName: "historyButton"
                text: Lang.pick("查看", "Open")
                onClicked: tab.section.openHistory()
            }
        }
    }
}
