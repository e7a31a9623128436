import QtQuick
import QtQuick.Controls
import Vesk.Design

// The assistant's input bar: the field (Return submits) and the send button,
// enabled and in the accent colour only when the text, trimmed of spaces and
// tabs, is not empty and no reply is pending.
Rectangle {
    id: bar
    objectName: "inputBar"
    property bool thinking: false
    readonly property alias field: textField
    readonly property bool canSend: textField.text.replace(/^[ \t]+|[ \t]+$/g, "").length > 0 && !thinking
    signal submitted(string text)

    height: Math.max(44, textField.implicitHeight + 16)
    radius: 22
    color: Theme.palette.surface
    border.width: 1
    border.color: Colors.alpha(Theme.palette.accent, textField.activeFocus ? 0.45 : 0.15)

    TextField {
        id: textField
        objectName: "assistantInput"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: send.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        background: Item {}
        font: Fonts.system(13)
        color: Colors.primary
        placeholderText: Lang.pick("问点什么… 比如「为什么风扇一直转」", "Ask anything… e.g. \"why is my fan on\"")
        placeholderTextColor: Colors.tertiary
        // The hint goes once the user types; a screen reader still names the field.
        Accessible.name: Lang.pick("问Pemmo", "Ask Pemmo")
        onAccepted: bar.submitted(textField.text)
    }
    AbstractButton {
        id: send
        objectName: "sendButton"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: Fonts.px(24)
        height: width
        enabled: bar.canSend
        focusPolicy: Qt.NoFocus
        Accessible.name: Lang.pick("发送", "Send")
        onClicked: bar.submitted(textField.text)
        contentItem: Symbol {
            objectName: "sendSymbol"
            name: "arrow.up.circle.fill"
            size: Fonts.px(24) / 1.15
            color: bar.canSend ? Theme.palette.accent : Colors.secondary
        }
    }
}
