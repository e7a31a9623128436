import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Product

// The feedback button of the sidebar's bottom bar, with a red dot while
// replies are unread; a click opens the feedback sheet.
AbstractButton {
    id: button
    property bool compact: false
    readonly property int unread: FeedbackCenter.unreadReplies

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    padding: 4
    Accessible.name: Lang.pick("反馈", "Feedback")
    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.text: unread > 0 ? Lang.pick("反馈：" + unread + " 条新回复", "Feedback: " + unread + " new replies")
                             : Lang.pick("反馈", "Feedback")
    onClicked: FeedbackCenter.openSheet()

    background: Item {}
    contentItem: Row {
        spacing: 4
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "bubble.left.and.text.bubble.right"
            size: 12 * TextScale.current
            color: Colors.secondary
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            visible: !button.compact
            text: Lang.pick("反馈", "Feedback")
            font: Fonts.scaledSystem12
            color: Colors.secondary
        }
    }
    UnreadDot {
        objectName: "feedbackUnreadDot"
        visible: button.unread > 0
        x: button.width - width - 1
        y: 1
    }
}
