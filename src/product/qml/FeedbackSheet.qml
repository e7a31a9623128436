import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Product

// The feedback sheet: write and send one piece of feedback, or read this
// installation's earlier feedback with the developers' replies. Made afresh
// at each opening; the centre and its list outlive it.
Rectangle {
    id: sheet
    objectName: "feedbackSheet"
    // Asks the presenter to close the sheet.
    signal dismiss()
    readonly property FeedbackSheetModel draft: draft

    width: 520
    height: 560
    color: Theme.palette.background

    FeedbackSheetModel {
        id: draft
    }

    Component.onCompleted: {
        if (draft.appeared())
            newTab.focusEditor()
    }

    Keys.onEscapePressed: event => {
        sheet.dismiss()
        event.accepted = true
    }
    Shortcut {
        sequence: "Ctrl+Return"
        enabled: draft.tab === 0 && draft.canSend
        onActivated: draft.send()
    }

    Column {
        x: 24
        y: 24
        width: sheet.width - 48
        height: sheet.height - 48
        spacing: 16

        Row {
            id: header
            spacing: 12
            BrandMark {
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    text: Lang.pick("给Pemmo提反馈", "Send Feedback")
                    font: Fonts.system(15, Font.DemiBold)
                    color: Colors.primary
                }
                Text {
                    textFormat: Text.PlainText
                    text: Lang.pick("每一条都会看，回复会出现在「我的反馈」里",
                                    "Every message is read; replies show up in My Feedback")
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                }
            }
        }

        SegmentedPicker {
            id: tabs
            objectName: "feedbackTabs"
            implicitWidth: 320
            segmentName: "feedbackTab"
            options: [{ value: 0, label: Lang.pick("写反馈", "New") }, { value: 1, label: draft.myFeedbackTitle }]
            value: draft.tab
            onPicked: value => draft.tab = value
        }

        Item {
            width: parent.width
            height: parent.height - header.height - tabs.height - footer.height - 3 * parent.spacing
            FeedbackNewTab {
                id: newTab
                anchors.fill: parent
                visible: draft.tab === 0
                draft: draft
            }
            FeedbackListTab {
                anchors.fill: parent
                visible: draft.tab === 1
            }
        }

        Item {
            id: footer
            width: parent.width
            height: send.implicitHeight
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("自动附带：Pemmo ", "Includes: Pemmo ") + FeedbackCenter.versionText
                font: Fonts.scaledSystem10_5
                color: Colors.tertiary
                HoverHandler { id: footerHover }
                ToolTip.visible: footerHover.hovered
                ToolTip.text: FeedbackCenter.deviceLine
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                VeskButton {
                    objectName: "feedbackClose"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.pick("关闭", "Close")
                    focusPolicy: Qt.NoFocus
                    onClicked: sheet.dismiss()
                }
                VeskButton {
                    id: send
                    objectName: "feedbackSend"
                    visible: draft.tab === 0
                    anchors.verticalCenter: parent.verticalCenter
                    prominent: true
                    busy: draft.sending
                    // At least 64 wide, the label in the middle.
                    leftPadding: Math.max(12, (64 - implicitContentWidth) / 2)
                    rightPadding: leftPadding
                    text: draft.sending ? Lang.pick("发送中…", "Sending…") : Lang.pick("发送", "Send")
                    enabled: draft.canSend
                    focusPolicy: Qt.NoFocus
                    onClicked: if (enabled) draft.send()
                }
            }
        }
    }
}
