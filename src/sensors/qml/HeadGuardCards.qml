pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Sensors

// The head-guard page below its header: the main card with the switch and
// the status row, the live bar while tracking, the trigger, posture and
// look cards, and the note.
Column {
    id: cards
    required property HeadGuardPage page
    readonly property HeadGuardSettings settings: page.settings
    readonly property HeadGuardStatus status: page.status
    readonly property bool tracking: status.state === "tracking"
    readonly property bool english: Lang.english

    spacing: 18

    function toneColor(tone) {
        return tone === "green" ? Colors.green : tone === "orange" ? Colors.orange : Colors.secondary
    }

    GlassCard {
        width: cards.width
        padding: 20
        radius: 16
        Column {
            width: parent.width
            spacing: 14
            Item {
                width: parent.width
                height: Math.max(privacySwitch.implicitHeight, previewPrivacy.implicitHeight)
                HeadGuardToggle {
                    id: privacySwitch
                    objectName: "privacy"
                    anchors.verticalCenter: parent.verticalCenter
                    label: Lang.pick("开启转头防窥", "Enable Head-Turn Privacy")
                    checked: cards.settings.isEnabled
                    onToggled: on => cards.settings.isEnabled = on
                }
                VeskButton {
                    id: previewPrivacy
                    objectName: "previewPrivacy"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    prominent: true
                    enabled: !cards.status.overlayShown
                    text: Lang.pick("预览一次", "Preview")
                    ToolTip.visible: hovered
                    ToolTip.text: Lang.pick("模糊 1.5 秒看看效果", "Blurs for 1.5 seconds")
                    onClicked: cards.page.previewPrivacy()
                }
            }
            Item {
                width: parent.width
                height: Math.max(statusLine.implicitHeight, statusButton.implicitHeight)
                Row {
                    id: statusLine
                    anchors.left: parent.left
                    anchors.right: statusButton.left
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: cards.page.statusSymbol
                        color: cards.toneColor(cards.page.statusTone)
                        size: Fonts.px(13)
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "statusText"
                        anchors.verticalCenter: parent.verticalCenter
                        width: statusLine.width - 30
                        text: cards.page.statusText
                        font: Fonts.scaledSystem12
                        color: Colors.primary
                        wrapMode: Text.Wrap
                    }
                }
                VeskButton {
                    id: statusButton
                    objectName: "statusAction"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: cards.page.statusAction !== ""
                    font: Fonts.system(11)
                    text: cards.page.statusAction === "calibrate" ? Lang.pick("以当前姿态为正前方", "Set current pose as forward")
                        : cards.page.statusAction === "grant" ? Lang.pick("去开启", "Grant")
                        : Lang.pick("重新连接", "Reconnect")
                    ToolTip.visible: hovered && cards.page.statusAction === "calibrate"
                    ToolTip.text: Lang.pick("坐直、正对屏幕时点一下", "Click while sitting up and facing the screen")
                    onClicked: cards.page.statusAction === "calibrate" ? cards.page.calibrate() : cards.page.reconnect()
                }
            }
        }
    }

    GlassCard {
        objectName: "liveCard"
        visible: cards.tracking
        width: cards.width
        padding: 20
        radius: 16
        Column {
            width: parent.width
            spacing: 10
            HeadGuardCardTitle { symbol: "waveform.path.ecg"; text: Lang.pick("实时", "Live") }
            HeadGuardLiveBar {
                width: parent.width
                angle: cards.settings.angle
                yaw: cards.page.dotYaw
                blurred: cards.status.blurred
            }
            Item {
                width: parent.width
                height: legendLeft.implicitHeight
                Text { id: legendLeft; textFormat: Text.PlainText; text: Lang.pick("← 向左", "← Left"); font: Fonts.scaledSystem10_5; color: Colors.secondary }
                Text { textFormat: Text.PlainText; anchors.horizontalCenter: parent.horizontalCenter; text: Lang.pick("正前方", "Forward"); font: Fonts.scaledSystem10_5; color: Colors.secondary }
                Text { textFormat: Text.PlainText; anchors.right: parent.right; text: Lang.pick("向右 →", "Right →"); font: Fonts.scaledSystem10_5; color: Colors.secondary }
            }
        }
    }

    GlassCard {
        objectName: "triggerCard"
        width: cards.width
        padding: 20
        radius: 16
        enabled: cards.settings.isEnabled
        opacity: enabled ? 1 : 0.55
        Column {
            width: parent.width
            spacing: 12
            HeadGuardCardTitle { symbol: "arrow.left.and.right"; text: Lang.pick("触发", "Trigger") }
            HeadGuardSliderRow {
                objectName: "angleRow"
                width: parent.width
                title: Lang.pick("转头角度", "Turn angle")
                from: 20; to: 70
                value: cards.settings.angle
                valueText: cards.settings.angle.toFixed(0) + "°"
                caption: Lang.pick("向左或向右转头超过这个角度就模糊", "Blur when you turn left or right beyond this")
                onMoved: v => cards.settings.angle = v
            }
            HeadGuardSliderRow {
                objectName: "dwellRow"
                width: parent.width
                title: Lang.pick("保持时间", "Hold for")
                from: 0.2; to: 2.0
                value: cards.settings.dwell
                valueText: cards.settings.dwell.toFixed(1) + (cards.english ? " s" : " 秒")
                caption: Lang.pick("转过去保持这么久才模糊，瞟一眼不会触发", "How long to stay turned before blurring")
                onMoved: v => cards.settings.dwell = v
            }
            HeadGuardToggle {
                objectName: "autoDrift"
                label: Lang.pick("自动微调正前方", "Auto-adjust forward")
                font: Fonts.system(13)
                checked: cards.settings.autoDrift
                onToggled: on => cards.settings.autoDrift = on
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: Lang.pick("头在屏幕前稳定一会儿后，慢慢吸收耳机传感器的漂移（最多修正触发角度的一半）。挪了椅子请重新校准。",
                                "Slowly absorbs sensor drift while you face the screen (up to half the trigger angle). Recalibrate after moving your chair.")
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
                wrapMode: Text.Wrap
            }
        }
    }

    HeadGuardPostureCard {
        width: cards.width
        page: cards.page
    }

    GlassCard {
        objectName: "lookCard"
        width: cards.width
        padding: 20
        radius: 16
        enabled: cards.settings.isEnabled || cards.settings.postureEnabled
        opacity: enabled ? 1 : 0.55
        Column {
            width: parent.width
            spacing: 12
            HeadGuardCardTitle { symbol: "camera.filters"; text: Lang.pick("外观", "Look") }
            HeadGuardSliderRow {
                objectName: "blurRow"
                width: parent.width
                title: Lang.pick("模糊强度", "Blur")
                from: 0; to: 120
                value: cards.settings.blur
                valueText: cards.settings.blur.toFixed(0)
                caption: Lang.pick("背后内容的模糊半径", "Blur radius of what's behind")
                onMoved: v => cards.settings.blur = v
            }
            HeadGuardSliderRow {
                objectName: "dimRow"
                width: parent.width
                title: Lang.pick("压暗", "Dimming")
                from: 0; to: 100
                value: cards.settings.dim * 100
                valueText: (cards.settings.dim * 100).toFixed(0)
                caption: Lang.pick("在模糊之上再压一层暗色", "Extra dark layer on top of the blur")
                onMoved: v => cards.settings.dim = v / 100
            }
            Item {
                width: parent.width
                height: Math.max(messageSwitch.implicitHeight, resetButton.implicitHeight)
                HeadGuardToggle {
                    id: messageSwitch
                    objectName: "showMessage"
                    anchors.verticalCenter: parent.verticalCenter
                    label: Lang.pick("显示提示文字", "Show message")
                    font: Fonts.system(13)
                    checked: cards.settings.showMessage
                    onToggled: on => cards.settings.showMessage = on
                }
                VeskButton {
                    id: resetButton
                    objectName: "reset"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    font: Fonts.system(11)
                    text: Lang.pick("恢复默认", "Reset")
                    onClicked: cards.page.reset()
                }
            }
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "note"
        width: cards.width
        text: Lang.pick("需要支持头部追踪的耳机：AirPods Pro（任意代）、AirPods 3 / 4、AirPods Max、Beats Fit Pro 等，戴一只也行，且要连在这台 Mac 上。只读运动传感器，不用摄像头、不录屏、不联网。耳机断开或摘下时遮罩立即撤掉；屏幕睡眠或锁屏时停止读取。遮罩在菜单栏之下，菜单栏始终可点。思路来自开源项目 HeadOrbit（MIT）。",
                        "Needs head-tracking headphones (AirPods Pro, AirPods 3/4, Max, Beats Fit Pro…), one earbud is enough, connected to this Mac. Reads motion only: no camera, no screen recording, no network. The blur lifts as soon as the headphones disconnect; tracking stops while the screen sleeps. Based on the open-source HeadOrbit (MIT).")
        font: Fonts.scaledSystem10_5
        color: Colors.secondary
        wrapMode: Text.Wrap
    }
}
