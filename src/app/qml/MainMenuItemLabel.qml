import QtQuick
import QtQuick.Controls.impl

// The inside of a menu entry: the stock label (its "&" marks a mnemonic, as
// in every menu) and, at the far edge, the shortcut's text.
Item {
    id: content
    property string text
    property string shortcut
    property font font
    property bool mirrored: false
    property color color
    property color shortcutColor

    // The gap between the longest text and the shortcuts' column.
    readonly property real gap: keys.visible ? 28 : 0

    implicitWidth: label.implicitWidth + content.gap + (keys.visible ? keys.implicitWidth : 0)
    implicitHeight: Math.max(label.implicitHeight, keys.implicitHeight)

    IconLabel {
        id: label
        x: content.mirrored ? content.width - width : 0
        width: content.width - content.gap - (keys.visible ? keys.implicitWidth : 0)
        anchors.verticalCenter: parent.verticalCenter
        mirrored: content.mirrored
        display: IconLabel.TextOnly
        alignment: Qt.AlignLeft
        text: content.text
        font: content.font
        color: content.color
    }
    Text {
        id: keys
        textFormat: Text.PlainText
        x: content.mirrored ? 0 : content.width - width
        anchors.verticalCenter: parent.verticalCenter
        visible: content.shortcut !== ""
        text: content.shortcut
        font: content.font
        color: content.shortcutColor
    }
}
