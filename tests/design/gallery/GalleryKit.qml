import QtQuick
import QtQuick.Window
import Vesk.Design

// Surfaces, buttons, badges and backgrounds.
Window {
    width: 1100
    height: 900
    visible: true
    color: Theme.palette.background

    SpaceBackground { anchors.fill: parent; stars: true }

    Column {
        x: 28
        y: 24
        width: parent.width - 56
        spacing: 18

        PageHeader {
            width: parent.width
            title: Lang.pick("设计组件", "Design kit")
            subtitle: Lang.pick("卡片、按钮、徽章和背景，在当前主题下。", "Cards, buttons, badges and backgrounds in the current theme.")
            VeskButton { text: Lang.pick("重新扫描", "Rescan"); symbol: "arrow.clockwise" }
        }

        Row {
            spacing: 14
            Repeater {
                model: Theme.allCases
                ThemeSwatch { required property string modelData; theme: modelData; selected: modelData === Theme.current }
            }
        }

        Row {
            spacing: 16
            GlassCard {
                width: 320
                Column {
                    spacing: 10
                    Row {
                        spacing: 10
                        IconBadge { symbol: "trash.fill"; color: Theme.palette.clean; size: 36 }
                        IconBadge { symbol: "internaldrive"; color: Theme.palette.space; size: 36 }
                        IconBadge { symbol: "app.badge.fill"; color: Theme.palette.apps; size: 36 }
                        IconBadge { symbol: "gearshape.fill"; color: Theme.palette.care; size: 36 }
                        IconBadge { symbol: "sparkles"; color: Theme.palette.accent; size: 36 }
                    }
                    Text {
                        text: Lang.pick("一张玻璃卡片", "A glass card")
                        font: Fonts.brand(16, Font.Bold)
                        color: Colors.primary
                    }
                    Text {
                        text: Lang.pick("内容随卡片铺满宽度。", "Content fills the card's width.")
                        font: Fonts.scaledSystem12
                        color: Colors.secondary
                    }
                }
            }
            Column {
                spacing: 10
                Row {
                    spacing: 10
                    VeskButton { text: Lang.pick("清理", "Clean"); prominent: true; symbol: "sparkles" }
                    VeskButton { text: Lang.pick("删除", "Delete"); prominent: true; destructive: true; symbol: "trash" }
                    VeskButton { text: Lang.pick("不可用", "Disabled"); prominent: true; enabled: false }
                }
                Row {
                    spacing: 10
                    VeskButton { text: Lang.pick("取消", "Cancel") }
                    VeskButton { text: Lang.pick("在访达中显示", "Show in Finder"); symbol: "folder" }
                    Spinner { size: 16 }
                }
                Row {
                    spacing: 12
                    BrandMark { width: 48; height: 48 }
                    BrandMark { width: 48; height: 48; tint: Theme.palette.care }
                    BrandTitle {}
                }
            }
        }

        Row {
            spacing: 16
            CardSurface { width: 140; height: 60; radius: 18 }
            CardSurface { width: 140; height: 60; radius: 30; tint: Colors.alpha(Theme.palette.accent, 0.2) }
            CardSurface { width: 60; height: 60; radius: 30 }
            Rectangle {
                width: 200; height: 60; radius: 12; clip: true
                SpaceBackground { anchors.fill: parent; stars: false }
            }
        }

        Flow {
            width: parent.width
            spacing: 10
            Repeater {
                model: ["trash", "sparkles", "exclamationmark.triangle", "magnifyingglass", "timer", "play.fill",
                    "checkmark.seal.fill", "arrow.uturn.backward", "checkmark.circle.fill", "checkmark.circle",
                    "magnifyingglass.circle.fill", "folder.fill", "photo.stack", "externaldrive", "lock.shield.fill",
                    "wand.and.stars", "chart.pie.fill", "bolt.fill", "cpu", "memorychip", "doc.on.clipboard",
                    "puzzlepiece.extension.fill", "clock.arrow.circlepath", "xmark.circle.fill"]
                Symbol { required property string modelData; name: modelData; color: Theme.palette.accent; size: 18 }
            }
        }
    }
}
