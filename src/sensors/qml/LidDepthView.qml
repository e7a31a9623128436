pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Sensors

// The lid depth page: the live lid angle, the switch, the preview and the
// live picture, the permission, then the trigger, the look and the
// perspective. Without a sensor, only the notice. The page watches the
// controller while it is shown; the permission is read again whenever the
// program becomes active.
Item {
    id: view
    required property LidDepthPage page
    readonly property LidDepthSettings settings: page.settings
    readonly property bool on: view.settings.isEnabled
    objectName: "page_lidDepth"

    readonly property bool windowActive: Window.active
    onWindowActiveChanged: {
        if (view.windowActive)
            view.page.refreshPermission()
    }
    Component.onCompleted: view.page.appear()
    Component.onDestruction: view.page.disappear()

    Flickable {
        id: scroll
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.height + 56
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { objectName: "pageScrollBar"; policy: size < 1.0 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

        Column {
            id: column
            x: 28
            y: 28
            width: scroll.width - 56
            spacing: 18

            PageHeader {
                objectName: "lidHeader"
                width: column.width
                title: Lang.pick("合盖景深", "Lid Depth")
                subtitle: Lang.pick("合上屏幕时，画面像真的往后倒一样：倾斜、模糊、渐暗",
                                    "As the lid closes, the screen leans back, blurs and fades")
                Column {
                    visible: view.page.hasSensor
                    Text {
                        textFormat: Text.PlainText
                        objectName: "lidAngle"
                        anchors.right: parent.right
                        text: view.page.status.angle.toFixed(0) + "°"
                        font: Fonts.digits(28, Font.DemiBold)
                        color: Colors.primary
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.right: parent.right
                        text: Lang.pick("当前开合角度", "Lid angle")
                        font: Fonts.scaledSystem10_5
                        color: Colors.secondary
                    }
                }
            }

            GlassCard {
                objectName: "lidNoSensor"
                visible: !view.page.hasSensor
                width: column.width
                padding: 20
                radius: 16
                Row {
                    width: parent.width
                    spacing: 8
                    Symbol {
                        name: "laptopcomputer.slash"
                        color: Colors.secondary
                        size: Fonts.px(13)
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width - 30
                        text: Lang.pick("这台 Mac 没有屏幕开合角度传感器。只有较新的 MacBook（2019 年后的 Pro、M 系列 Air/Pro）才有，台式机和外接显示器用不了。",
                                        "This Mac has no lid angle sensor. Only recent MacBooks have one; desktops and external displays aren't supported.")
                        font: Fonts.system(13)
                        color: Colors.secondary
                        wrapMode: Text.Wrap
                    }
                }
            }

            GlassCard {
                objectName: "lidMain"
                visible: view.page.hasSensor
                width: column.width
                padding: 20
                radius: 16
                Column {
                    width: parent.width
                    spacing: 14
                    Item {
                        width: parent.width
                        height: Math.max(enableRow.height, previewButton.height)
                        Row {
                            id: enableRow
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10
                            SmallSwitch {
                                objectName: "lidEnable"
                                anchors.verticalCenter: parent.verticalCenter
                                checked: view.on
                                Accessible.name: enableLabel.text
                                onToggled: view.settings.isEnabled = checked
                            }
                            Text {
                                id: enableLabel
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: Lang.pick("开启合盖景深", "Enable Lid Depth Effect")
                                font: Fonts.brand(14, Font.Bold)
                                color: Colors.primary
                            }
                        }
                        VeskButton {
                            id: previewButton
                            objectName: "lidPreview"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            prominent: true
                            enabled: view.page.canPreview
                            text: Lang.pick("预览一次", "Preview")
                            ToolTip.visible: hovered
                            ToolTip.text: Lang.pick("不用动屏幕，模拟合上再打开一次", "Simulates closing and reopening the lid")
                            onClicked: view.page.preview()
                        }
                    }
                    Row {
                        spacing: 10
                        enabled: view.on
                        opacity: view.on ? 1.0 : 0.55
                        SmallSwitch {
                            objectName: "lidLive"
                            anchors.verticalCenter: parent.verticalCenter
                            checked: view.settings.isLivePicture
                            Accessible.name: liveLabel.text
                            onToggled: view.settings.isLivePicture = checked
                        }
                        Text {
                            id: liveLabel
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: Lang.pick("实时画面", "Live picture")
                            font: Fonts.scaledSystem12
                            color: Colors.primary
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: Lang.pick("开着时效果中的画面持续刷新（视频照常播放）；关掉则停在开始那一帧，更省电。",
                                        "On keeps the picture updating; off freezes the first frame and uses less power.")
                        font: Fonts.scaledSystem10_5
                        color: Colors.secondary
                        wrapMode: Text.Wrap
                    }
                    Row {
                        objectName: "lidPermission"
                        visible: view.on && !view.page.hasPermission
                        spacing: 6
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "exclamationmark.triangle.fill"
                            color: Colors.orange
                            size: Fonts.px(12)
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: Lang.pick("需要「屏幕录制」权限才能显示效果", "Screen Recording permission is required")
                            font: Fonts.scaledSystem12
                            color: Colors.orange
                        }
                        VeskButton {
                            objectName: "lidGrant"
                            text: Lang.pick("去开启", "Grant")
                            onClicked: view.page.grant()
                        }
                    }
                }
            }

            LidDepthSection {
                objectName: "lidTrigger"
                visible: view.page.hasSensor
                width: column.width
                on: view.on
                symbol: "angle"
                title: Lang.pick("触发", "Trigger")
                LidDepthSliderRow {
                    objectName: "lidThreshold"
                    width: parent.width
                    title: Lang.pick("起始角度", "Start angle")
                    valueText: view.settings.thresholdAngle.toFixed(0) + "°"
                    from: 30
                    to: 130
                    value: view.settings.thresholdAngle
                    caption: Lang.pick("屏幕合到这个角度时开始生效", "The effect starts at this angle")
                    onMoved: v => view.settings.thresholdAngle = v
                }
                LidDepthSliderRow {
                    objectName: "lidSpan"
                    width: parent.width
                    title: Lang.pick("完全生效所需角度", "Full effect after")
                    valueText: view.settings.blurSpan.toFixed(0) + "°"
                    from: 5
                    to: 60
                    value: view.settings.blurSpan
                    caption: Lang.pick("再往下合这么多度，效果达到最强", "Further degrees to reach full strength")
                    onMoved: v => view.settings.blurSpan = v
                }
                Row {
                    spacing: 10
                    SmallSwitch {
                        objectName: "lidTimeout"
                        anchors.verticalCenter: parent.verticalCenter
                        checked: view.settings.isTimeoutEnabled
                        Accessible.name: timeoutLabel.text
                        onToggled: view.settings.isTimeoutEnabled = checked
                    }
                    Text {
                        id: timeoutLabel
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: Lang.pick("角度停住后自动结束", "End when the lid holds still")
                        font: Fonts.scaledSystem12
                        color: Colors.primary
                    }
                }
            }

            LidDepthSection {
                objectName: "lidLook"
                visible: view.page.hasSensor
                width: column.width
                on: view.on
                symbol: "camera.filters"
                title: Lang.pick("外观", "Look")
                LidDepthSliderRow {
                    objectName: "lidBlur"
                    width: parent.width
                    title: Lang.pick("模糊强度", "Blur")
                    valueText: view.settings.maxBlurRadius.toFixed(0)
                    from: 0
                    to: 135
                    value: view.settings.maxBlurRadius
                    caption: Lang.pick("画面远端边缘的模糊半径", "Blur radius at the far edge")
                    onMoved: v => view.settings.maxBlurRadius = v
                }
                LidDepthSliderRow {
                    objectName: "lidBlurSpread"
                    width: parent.width
                    title: Lang.pick("模糊范围", "Blur spread")
                    valueText: view.page.blurSpread.toFixed(0)
                    value: view.page.blurSpread
                    caption: Lang.pick("0 只模糊远端，100 整个画面一样模糊", "0 blurs the far edge only, 100 the whole picture")
                    onMoved: v => view.page.blurSpread = v
                }
                LidDepthSliderRow {
                    objectName: "lidDimming"
                    width: parent.width
                    title: Lang.pick("变暗强度", "Dimming")
                    valueText: view.page.dimming.toFixed(0)
                    value: view.page.dimming
                    caption: Lang.pick("画面远端变暗的程度", "How dark the far edge goes")
                    onMoved: v => view.page.dimming = v
                }
                LidDepthSliderRow {
                    objectName: "lidDimmingSpread"
                    width: parent.width
                    title: Lang.pick("变暗范围", "Dimming spread")
                    valueText: view.page.dimmingSpread.toFixed(0)
                    value: view.page.dimmingSpread
                    caption: Lang.pick("这个高度以上完全变暗", "Everything above this height goes fully dark")
                    onMoved: v => view.page.dimmingSpread = v
                }
            }

            LidDepthSection {
                objectName: "lidPerspective"
                visible: view.page.hasSensor
                width: column.width
                on: view.on
                symbol: "perspective"
                title: Lang.pick("透视", "Perspective")
                LidDepthSliderRow {
                    objectName: "lidRecession"
                    width: parent.width
                    title: Lang.pick("后倾幅度", "Lean back")
                    valueText: view.settings.recession.toFixed(2)
                    from: 0
                    to: 2
                    value: view.settings.recession
                    caption: Lang.pick("每合 1° 画面后倾多少度；1 表示画面在空间里不动", "Lean per degree of closing; 1 holds it still")
                    onMoved: v => view.settings.recession = v
                }
                LidDepthSliderRow {
                    objectName: "lidViewing"
                    width: parent.width
                    title: Lang.pick("透视强度", "Perspective")
                    valueText: view.page.perspective.toFixed(0)
                    value: view.page.perspective
                    caption: Lang.pick("0 两侧保持平行，100 明显向内收拢", "0 keeps sides parallel, 100 converges sharply")
                    onMoved: v => view.page.perspective = v
                }
                Item {
                    width: parent.width
                    height: resetButton.height
                    VeskButton {
                        id: resetButton
                        objectName: "lidReset"
                        anchors.right: parent.right
                        text: Lang.pick("恢复默认", "Reset")
                        onClicked: view.page.reset()
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                visible: view.page.hasSensor
                width: column.width
                text: Lang.pick("建议正对屏幕观看。效果只作用于内建屏，不拦截点击；Mac 合盖进入睡眠时自动结束。只在合盖动作附近才高频读角度，平时几乎不耗电。算法来自开源项目 Mac Duo（Apache 2.0）。",
                                "Best viewed straight on. Built-in display only; clicks pass through; ends when the Mac sleeps. Polls fast only around lid movement. Based on the open-source Mac Duo (Apache 2.0).")
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
                wrapMode: Text.Wrap
            }
        }
    }
}
