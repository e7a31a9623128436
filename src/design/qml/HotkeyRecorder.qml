import QtQuick
import Vesk.Design

// Records or clears the shortcut of one action: click, then press the keys.
// Delete clears the shortcut, Escape leaves it as it was. While recording
// every key press stays here.
Row {
    id: recorder
    property string action

    spacing: 8

    HotkeyRecording {
        id: recording
        action: recorder.action
    }

    VeskButton {
        id: button
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.StrongFocus
        implicitWidth: Math.max(110, contentItem.implicitWidth) + leftPadding + rightPadding
        contentItem: Text {
            textFormat: Text.PlainText
            text: recording.recording ? Lang.pick("请按下组合键…", "Press keys…")
                                      : (recording.display !== "" ? recording.display : Lang.pick("点击设置", "Click to Set"))
            color: recording.recording ? Theme.palette.accent
                                       : (recording.display !== "" ? Colors.primary : Colors.secondary)
            font.family: "monospace"
            font.pixelSize: Fonts.scaledSystem12.pixelSize
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: {
            recording.toggle()
            if (recording.recording)
                button.forceActiveFocus()
        }
        Keys.onShortcutOverride: (event) => { event.accepted = recording.recording }
        Keys.onPressed: (event) => { event.accepted = recording.keyPressed(event.key, event.modifiers) }

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: "transparent"
            border.color: Theme.palette.accent
            border.width: recording.recording ? 1.5 : 0
        }
    }

    Text {
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        text: recording.hint
        color: "orange"
        font: Fonts.scaledSystem10_5
        opacity: recording.hint !== "" ? 1 : 0
        Behavior on opacity { enabled: !MotionPolicy.reduced; NumberAnimation { duration: 150 } }
    }

    Component.onCompleted: recording.load()
    onVisibleChanged: if (!visible) recording.stop()
    Component.onDestruction: recording.stop()
}
