pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Design
import Vesk.App

// General › About: feedback and the clean history.
Column {
    id: tab
    required property SettingsModel section

    SettingsGroup {
        width: tab.width
        title: Lang.pick("关于", "About")
        PrefRow {
            available: tab.section.feedbackBuilt
            symbol: "bubble.left.and.text.bubble.right.fill"
            tint: Theme.palette.care
            title: Lang.pick("反馈", "Feedback")
            note: Lang.pick("想要的功能、遇到的问题都可以说，会附上版本号 " + tab.section.versionText,
                            "Ideas or problems welcome; version " + tab.section.versionText + " is attached")
            VeskButton {
                text: Lang.pick("提反馈", "Send Feedback")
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
