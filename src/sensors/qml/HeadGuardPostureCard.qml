pragma ComponentBehavior: Bound

import QtQuick
import Vesk.Design
import Vesk.Sensors

// The posture reminder's card: its switch, snooze and preview, what it
// does, and its tuning with the current tilt.
GlassCard {
    id: card
    required property HeadGuardPage page
    readonly property HeadGuardSettings settings: page.settings
    readonly property HeadGuardStatus status: page.status
    readonly property bool english: Lang.english
    objectName: "postureCard"
    padding: 20
    radius: 16

    Column {
        width: parent.width
        spacing: 12
        Item {
            width: parent.width
            height: Math.max(postureSwitch.implicitHeight, previewPosture.implicitHeight)
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                HeadGuardToggle {
                    id: postureSwitch
                    objectName: "posture"
                    anchors.verticalCenter: parent.verticalCenter
                    label: Lang.pick("坐姿提醒", "Posture Reminder")
                    font: Fonts.brand(14, Font.Bold)
                    checked: card.settings.postureEnabled
                    onToggled: on => card.settings.postureEnabled = on
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "snoozeText"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text !== ""
                    text: card.page.snoozeText
                    font: Fonts.scaledSystem10_5
                    color: Colors.secondary
                }
            }
            VeskButton {
                id: previewPosture
                objectName: "previewPosture"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                font: Fonts.system(11)
                enabled: !card.status.overlayShown
                text: Lang.pick("预览", "Preview")
                onClicked: card.page.previewPosture()
            }
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: Lang.pick("人一塌腰，为了继续看屏幕头会越仰越高。比坐正时抬头超过设定角度并持续一段时间，屏幕会模糊并提示坐直；按 Esc 暂停 1 分钟。请坐直、正对屏幕后点「以当前姿态为正前方」，以它为坐正的基准。",
                            "When you slouch, your head tilts back to keep seeing the screen. Tilt back past the angle for a while and the screen blurs with a reminder; Esc snoozes 1 minute. Sit up straight and click “Set current pose as forward” to set the baseline.")
            font: Fonts.scaledSystem10_5
            color: Colors.secondary
            wrapMode: Text.Wrap
        }
        Column {
            width: parent.width
            spacing: 12
            enabled: card.settings.postureEnabled
            opacity: enabled ? 1 : 0.55
            HeadGuardSliderRow {
                objectName: "postureAngleRow"
                width: parent.width
                title: Lang.pick("抬头角度", "Tilt-back angle")
                from: 8; to: 30
                value: card.settings.postureAngle
                valueText: card.settings.postureAngle.toFixed(0) + "°"
                caption: Lang.pick("比坐正时抬头超过这个角度算塌腰", "Tilting back beyond this counts as slouching")
                onMoved: v => card.settings.postureAngle = v
            }
            HeadGuardSliderRow {
                objectName: "postureDwellRow"
                width: parent.width
                title: Lang.pick("持续时间", "Lasting")
                from: 2; to: 30
                value: card.settings.postureDwell
                valueText: card.settings.postureDwell.toFixed(0) + (card.english ? " s" : " 秒")
                caption: Lang.pick("保持这么久才提醒，偶尔抬头看一眼不会触发", "How long before reminding")
                onMoved: v => card.settings.postureDwell = v
            }
            Item {
                objectName: "currentTilt"
                visible: card.page.live
                width: parent.width
                height: tiltTitle.implicitHeight
                Text {
                    id: tiltTitle
                    textFormat: Text.PlainText
                    text: Lang.pick("当前抬头", "Current tilt")
                    font: Fonts.scaledSystem12
                    color: Colors.primary
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.right: parent.right
                    text: card.page.pitchText
                    font: Fonts.digits(12)
                    color: card.status.pitch > card.settings.postureAngle ? Colors.orange : Colors.secondary
                }
            }
        }
    }
}
