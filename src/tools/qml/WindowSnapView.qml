pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Tools

// The window snap page: the switch, the trigger and the permission beside a
// demo pad that tries the wheel without moving any window, then three tips.
// The trust is read again when the page is shown and whenever the program
// becomes active.
Item {
    id: view
    required property WindowSnapPage page
    readonly property WindowSnap snap: page.snap
    objectName: "page_windowSnap"

    // The window becoming active stands for the program becoming active.
    readonly property bool windowActive: Window.active
    onWindowActiveChanged: {
        if (view.windowActive)
            view.snap.refreshTrust()
    }
    Component.onCompleted: view.snap.refreshTrust()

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
                objectName: "snapHeader"
                width: column.width
                title: Lang.pick("窗口分屏", "Window Snap")
                subtitle: Lang.pick("按住 " + view.page.triggerTitle + "，鼠标往方向一甩，松开窗口就贴过去",
                                    "Hold " + view.page.triggerTitle + ", flick the mouse, release to snap")
            }

            GlassCard {
                id: snapCard
                width: column.width
                padding: 20
                radius: 16

                // The controls beside the wheel, or under it where the card
                // is too narrow for them at the current text size.
                Grid {
                    columns: snapCard.width - 2 * snapCard.padding >= pad.width + columnSpacing + controls.implicitWidth
                             ? 2 : 1
                    columnSpacing: 32
                    rowSpacing: 18
                    verticalItemAlignment: Grid.AlignVCenter
                    topPadding: 6
                    bottomPadding: 6

                    SnapWheelShape {
                        id: pad
                        objectName: "snapDemoPad"
                        width: 170
                        height: 170
                        selection: view.page.demo
                        accent: Theme.palette.accent
                        primary: Colors.primary
                        ground: Colors.alpha(Colors.base, 0.03)
                        rim: Colors.alpha(Colors.base, 0.1)
                        ToolTip.visible: padHover.hovered
                        ToolTip.text: Lang.pick("把鼠标移到方向盘上试试", "Hover to try")
                        HoverHandler {
                            id: padHover
                            onPointChanged: {
                                if (hovered)
                                    view.page.hover(point.position.x, point.position.y)
                            }
                            onHoveredChanged: {
                                if (!hovered)
                                    view.page.leave()
                            }
                        }
                    }

                    Column {
                        id: controls
                        spacing: 16

                        Row {
                            spacing: 10
                            SmallSwitch {
                                objectName: "snapSwitch"
                                anchors.verticalCenter: parent.verticalCenter
                                checked: view.page.enabled
                                Accessible.name: switchLabel.text
                                onToggled: view.page.enabled = checked
                            }
                            Text {
                                id: switchLabel
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: Lang.pick("开启窗口分屏", "Enable Window Snapping")
                                font: Fonts.system(13, Font.Bold)
                                color: Colors.primary
                            }
                        }

                        Row {
                            spacing: 10
                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: Lang.pick("触发键", "Trigger")
                                font: Fonts.scaledSystem12
                                color: Colors.secondary
                            }
                            SegmentedPicker {
                                objectName: "snapTrigger"
                                width: Math.max(290, wholeWidth)
                                accessibleName: Lang.pick("触发键", "Trigger")
                                options: view.page.triggers
                                value: view.snap.trigger
                                onPicked: v => view.snap.trigger = v
                            }
                        }

                        Row {
                            objectName: "snapPermission"
                            spacing: 6
                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: view.snap.trusted ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
                                color: view.snap.trusted ? Colors.green : Colors.orange
                                size: Fonts.px(12)
                            }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "snapPermissionLabel"
                                anchors.verticalCenter: parent.verticalCenter
                                text: view.snap.trusted
                                      ? Lang.pick("已获得辅助功能权限", "Accessibility access granted")
                                      : Lang.pick("需要辅助功能权限才能移动窗口",
                                                  "Accessibility access is needed to move windows")
                                font: Fonts.scaledSystem12
                                color: view.snap.trusted ? Colors.green : Colors.orange
                            }
                            VeskButton {
                                objectName: "snapGrant"
                                visible: !view.snap.trusted && view.page.canGrant
                                prominent: true
                                text: Lang.pick("去开启", "Grant")
                                onClicked: view.snap.requestAccess()
                            }
                        }
                    }
                }
            }

            Row {
                id: tips
                width: column.width
                spacing: 12
                readonly property real cardWidth: (width - 2 * spacing) / 3
                SnapTipCard {
                    width: tips.cardWidth
                    symbol: "arrow.up.left.and.arrow.down.right"
                    title: Lang.pick("8 个方向", "8 Directions")
                    detail: Lang.pick("半屏或四分之一屏", "Halves and quarters")
                }
                SnapTipCard {
                    width: tips.cardWidth
                    symbol: "circle.inset.filled"
                    title: Lang.pick("停在中间", "Rest in Center")
                    detail: Lang.pick("约半秒后最大化", "Maximize after ~0.5s")
                }
                SnapTipCard {
                    width: tips.cardWidth
                    symbol: "escape"
                    title: Lang.pick("取消", "Cancel")
                    detail: Lang.pick("按 Esc 或回中间松开", "Press Esc or release in center")
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "snapFnNote"
                width: column.width
                visible: view.snap.trigger === "fn"
                text: Lang.pick("如果按 fn 会切换输入法或弹出表情，可在「系统设置 › 键盘」把「按下 🌐 键时」改为「无操作」，或者换成右 Option。",
                                "If fn switches input sources or opens emoji, set “Press 🌐 key to” to “Do Nothing” in Keyboard settings, or use Right Option.")
                font: Fonts.scaledSystem10_5
                color: Colors.secondary
                wrapMode: Text.Wrap
            }
        }
    }
}
