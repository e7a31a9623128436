import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Overview

// One message of the conversation. The user's: on the right, white text on
// the accent gradient. A reply: the avatar, then the text (selectable,
// wrapping, never cut), its plan card and its buttons on the surface colour.
Item {
    id: bubble
    required property bool fromUser
    required property string text
    required property var actions
    required property var plan
    property Component planCard
    signal perform(var action)

    implicitHeight: fromUser ? userBox.height : replyRow.implicitHeight

    Rectangle {
        id: userBox
        visible: bubble.fromUser
        anchors.right: parent.right
        width: Math.min(userText.implicitWidth + 28, bubble.width - 120)
        height: userText.implicitHeight + 20
        radius: 18
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.palette.accent }
            GradientStop { position: 1; color: Qt.darker(Theme.palette.accent, 1.12) }
        }
        TextEdit {
            id: userText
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
        width: Math.min(implicitWidth, bubble.width - 80)
        spacing: 10
        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 34
            Layout.preferredHeight: 34
            radius: 17
            color: Colors.alpha(Theme.palette.accent, 0.12)
            PemmoFace { anchors.centerIn: parent; width: 26; height: 26 }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.maximumWidth: bubble.width - 80 - 44
            implicitWidth: replyColumn.implicitWidth + 28
            implicitHeight: replyColumn.implicitHeight + 24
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
                    objectName: "replyText"
                    Layout.fillWidth: true
                    Layout.preferredWidth: Math.min(contentWidth, 640)
                    text: bubble.text
                    readOnly: true
                    selectByMouse: true
                    wrapMode: Text.Wrap
                    font: Fonts.system(13)
                    color: Colors.primary
                }
                Loader {
                    Layout.fillWidth: true
                    active: bubble.plan !== null && bubble.plan !== undefined && bubble.planCard !== null
                    sourceComponent: bubble.planCard
                    onLoaded: item.plan = Qt.binding(() => bubble.plan)
                }
                FlowRow {
                    objectName: "replyButtons"
                    Layout.fillWidth: true
                    visible: bubble.actions.length > 0
                    spacing: 8
                    Repeater {
                        model: bubble.actions
                        VeskButton {
                            required property var modelData
                            objectName: "replyButton_" + modelData.title
                            text: modelData.title
                            symbol: modelData.symbol
                            font: Fonts.system(12)
                            onClicked: bubble.perform(modelData)
                        }
                    }
                }
            }
        }
    }
}
