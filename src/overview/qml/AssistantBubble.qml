pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Mascot
import Vesk.Overview

// One message of the conversation. The user's: on the right, white text on
// the accent gradient, at least 120 px free on its left. A reply: the avatar,
// then the text (selectable, wrapping, never cut), its plan card and its
// buttons on the surface colour, at least 80 px free on its right. A new row
// rises in from below while fading in; under reduced motion it only fades.
Item {
    id: bubble
    objectName: "messageRow"
    required property bool fromUser
    required property string text
    required property var actions
    required property var plan
    property Component planCard
    signal perform(var action)

    implicitHeight: fromUser ? userBox.height : replyRow.implicitHeight
    height: implicitHeight
    opacity: 0

    transform: Translate { id: rise; y: 0 }
    Component.onCompleted: {
        rise.y = MotionPolicy.reduced ? 0 : 24
        enter.start()
    }
    ParallelAnimation {
        id: enter
        NumberAnimation { target: bubble; property: "opacity"; to: 1; duration: 250; easing.type: Easing.OutQuad }
        NumberAnimation { target: rise; property: "y"; to: 0; duration: 300; easing.type: Easing.OutCubic }
    }

    Rectangle {
        id: userBox
        objectName: "userBubble"
        visible: bubble.fromUser
        anchors.right: parent.right
        width: Math.min(Math.ceil(userText.implicitWidth) + 28, bubble.width - 120)
        height: userText.implicitHeight + 20
        radius: 18
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.palette.accent }
            GradientStop { position: 1; color: Qt.darker(Theme.palette.accent, 1.12) }
        }
        TextEdit {
            id: userText
            objectName: "userText"
            x: 14
            y: 10
            width: parent.width - 28
            text: bubble.text
            readOnly: true
            selectByMouse: true
            wrapMode: Text.Wrap
            font: Fonts.system(13)
            color: "white"
        }
    }

    RowLayout {
        id: replyRow
        visible: !bubble.fromUser
        width: bubble.width - 80
        spacing: 10
        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 34
            Layout.preferredHeight: 34
            radius: 17
            color: Colors.alpha(Theme.palette.accent, 0.12)
            PemmoFace { objectName: "replyAvatar"; anchors.fill: parent }
        }
        Rectangle {
            id: replyBox
            objectName: "replyBubble"
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: replyBox.hasPlan || replyBox.textWidth + 28 > replyRow.width - 44
            // Whole pixels: the layout rounds the box down, and a text given
            // a fraction less than its width wraps its last words.
            Layout.preferredWidth: Math.ceil(Math.max(replyText.implicitWidth, buttons.implicitWidth)) + 28
            Layout.maximumWidth: replyRow.width - 44
            implicitHeight: replyColumn.implicitHeight + 24
            readonly property real textWidth: Math.ceil(replyText.implicitWidth)
            readonly property bool hasPlan: bubble.plan !== null && bubble.plan !== undefined && bubble.planCard !== null
            radius: 18
            color: Theme.palette.surface
            border.width: 1
            border.color: Colors.alpha(Colors.primary, 0.06)
            ColumnLayout {
                id: replyColumn
                x: 14
                y: 12
                width: parent.width - 28
                spacing: 10
                TextEdit {
                    id: replyText
                    objectName: "replyText"
                    Layout.fillWidth: true
                    text: bubble.text
                    readOnly: true
                    selectByMouse: true
                    wrapMode: Text.Wrap
                    font: Fonts.system(13)
                    color: Colors.primary
                }
                Loader {
                    id: planLoader
                    Layout.fillWidth: true
                    active: replyBox.hasPlan
                    visible: active
                    sourceComponent: bubble.planCard
                }
                // The card follows the plan, so running it updates the card.
                Binding {
                    target: planLoader.item
                    property: "plan"
                    value: bubble.plan
                    when: planLoader.item !== null
                }
                FlowRow {
                    id: buttons
                    objectName: "replyButtons"
                    Layout.fillWidth: true
                    visible: bubble.actions.length > 0
                    spacing: 8
                    Repeater {
                        model: bubble.actions
                        VeskButton {
                            required property var modelData
                            objectName: "replyButton_" + modelData.kind
                            text: modelData.title
                            symbol: modelData.symbol
                            font: Fonts.system(12)
                            onClicked: bubble.perform(modelData)
                        }
                    }
                }
            }
        }
        // Spare width stays on the right of a short reply.
        Item {
            Layout.fillWidth: !replyBox.Layout.fillWidth
        }
    }
}
