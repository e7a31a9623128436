import QtQuick
import QtQuick.Controls.Basic
import Vesk.Design
import Vesk.Notch

// The notch panel's own settings: layout and look, hovering, the quick
// actions of the bottom row (up to four, numbered in order) and the agenda
// line with its calendar access.
Column {
    id: settings

    required property NotchSettingsSection section
    readonly property var chosen: NotchActions.chosen

    objectName: "notchSettings"
    padding: 14
    spacing: 12

    component Toggle: Row {
        id: toggle
        property string label
        property bool checked
        property string tip
        signal toggled(bool checked)
        spacing: 8
        opacity: enabled ? 1 : 0.45
        SmallSwitch {
            anchors.verticalCenter: parent.verticalCenter
            checked: toggle.checked
            enabled: toggle.enabled
            onToggled: toggle.toggled(checked)
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: toggle.label
            font: Fonts.system(12)
            color: Colors.primary
            HoverHandler { id: hover }
            ToolTip.visible: toggle.tip !== "" && hover.hovered
            ToolTip.delay: 400
            ToolTip.text: toggle.tip
        }
    }

    Toggle {
        objectName: "notchClassic"
        label: Lang.pick("使用经典监控布局", "Use classic monitor layout")
        checked: settings.section.classic
        onToggled: checked => settings.section.classic = checked
    }
    Toggle {
        objectName: "notchGlass"
        enabled: !settings.section.classic
        label: Lang.pick("磨砂玻璃外观", "Frosted glass appearance")
        tip: Lang.pick("展开时透出桌面背景；收起后与黑色刘海融合。遵循系统减少透明度设置。",
                       "Blur the desktop behind the expanded panel; blend into the black notch when collapsed. Respects Reduce Transparency.")
        checked: settings.section.frostedGlass
        onToggled: checked => settings.section.frostedGlass = checked
    }
    Text {
        textFormat: Text.PlainText
        width: settings.width - 2 * settings.padding
        wrapMode: Text.WordWrap
        text: Lang.pick("悬停展开，记住上次的分类。顶部图钉可固定面板；未固定时点击外部收起。文件可拖进「文件架」暂存。",
                        "Hover to open your last page. Pin to keep it open; click outside to close when unpinned. Drop files onto the Tray to keep them handy.")
        font: Fonts.system(10.5)
        color: Colors.secondary
    }
    Row {
        spacing: 8
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.pick("悬停等待", "Hover delay")
            font: Fonts.system(12)
            color: Colors.primary
        }
        PickerBox {
            id: hoverDelay
            objectName: "notchHoverDelay"
            anchors.verticalCenter: parent.verticalCenter
            // Wide enough for the longest choice with the arrows beside it.
            width: Math.max(170, Math.ceil(hoverDelay.longest) + hoverDelay.leftPadding + hoverDelay.rightPadding
                                     + hoverDelay.indicator.width + hoverDelay.spacing)
            readonly property real longest: Math.max(...hoverDelay.model.map(text => delayMetrics.advanceWidth(text)))
            FontMetrics {
                id: delayMetrics
                font: hoverDelay.font
            }
            readonly property var values: [150, 300, 500]
            model: [Lang.pick("灵敏 · 0.15 秒", "Fast · 0.15 s"), Lang.pick("适中 · 0.3 秒", "Balanced · 0.3 s"),
                    Lang.pick("从容 · 0.5 秒", "Relaxed · 0.5 s")]
            currentIndex: values.indexOf(settings.section.hoverDelay)
            Accessible.name: Lang.pick("悬停等待", "Hover delay")
            onActivated: index => settings.section.hoverDelay = values[index]
        }
    }
    Toggle {
        objectName: "notchHoverPreview"
        enabled: !settings.section.classic
        label: Lang.pick("悬停时先显示轻量预览", "Show a compact preview on hover")
        checked: settings.section.hoverPreview
        onToggled: checked => settings.section.hoverPreview = checked
    }

    Item {
        width: settings.width - 2 * settings.padding
        height: Math.max(22, actionsHead.implicitHeight)
        Row {
            id: actionsHead
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Text {
                textFormat: Text.PlainText
                anchors.baseline: hint.baseline
                text: Lang.pick("底部快捷操作", "Quick Actions")
                font: Fonts.system(12, Font.Medium)
                color: Colors.primary
            }
            Text {
                id: hint
                textFormat: Text.PlainText
                text: Lang.pick("点选，最多 " + NotchActions.limit + " 个", "Pick up to " + NotchActions.limit)
                font: Fonts.system(10.5)
                color: Colors.secondary
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "notchActionsReset"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.pick("恢复默认", "Reset")
            font: Fonts.system(12)
            color: Theme.palette.accent
            Accessible.role: Accessible.Button
            Accessible.name: text
            MouseArea {
                anchors.fill: parent
                onClicked: NotchActions.reset()
            }
        }
    }
    Grid {
        id: chips
        objectName: "notchChips"
        readonly property real available: settings.width - 2 * settings.padding
        // As many columns as the widest title leaves room for on one line, in
        // this language and at this text size (at least 120 pt a chip).
        readonly property real widest: {
            let widest = 120
            for (let i = 0; i < chipRepeater.count; ++i) {
                const chip = chipRepeater.itemAt(i) as NotchActionChip
                if (chip)
                    widest = Math.max(widest, chip.wholeWidth)
            }
            return widest
        }
        columns: Math.max(1, Math.floor((available + spacing) / (widest + spacing)))
        spacing: 8
        // The delegates reach this view by id (Qt 6.4 has no bound components).
        // qmllint disable unqualified
        Repeater {
            id: chipRepeater
            model: NotchActions.allCases
            delegate: NotchActionChip {
                required property string modelData
                action: modelData
                chosen: settings.chosen
                width: (chips.available - chips.spacing * (chips.columns - 1)) / chips.columns
            }
        }
        // qmllint enable unqualified
    }

    Rectangle {
        width: settings.width - 2 * settings.padding
        height: 1
        color: Colors.alpha(Colors.primary, 0.08)
    }
    Toggle {
        objectName: "notchAgenda"
        label: Lang.pick("在刘海显示下一个日程", "Show next event in the notch")
        checked: settings.section.agendaOn
        onToggled: checked => settings.section.setAgendaOn(checked)
    }
    Row {
        objectName: "notchAgendaAccess"
        visible: settings.section.agendaOn && !settings.section.agendaAuthorized
        spacing: 6
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "exclamationmark.triangle.fill"
            size: 12
            color: Colors.orange
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.pick("需要日历权限", "Calendar access needed")
            font: Fonts.system(11)
            color: Colors.primary
        }
        VeskButton {
            anchors.verticalCenter: parent.verticalCenter
            text: Lang.pick("去开启", "Grant")
            onClicked: settings.section.requestCalendarAccess()
        }
    }
}
