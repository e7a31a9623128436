import QtQuick
import Vesk.Design
import Vesk.Menubar

// The icons page's settings: the manager's switch, what a click on the
// arrow does and when shown icons tuck themselves away again.
GlassCard {
    id: card
    required property MenuBarIconsPage page
    padding: 20
    radius: 16

    Column {
        width: parent.width
        spacing: 14

        Row {
            spacing: 10
            SmallSwitch {
                objectName: "managerSwitch"
                anchors.verticalCenter: parent.verticalCenter
                checked: card.page.enabled
                Accessible.name: switchLabel.text
                onToggled: card.page.enabled = checked
            }
            Text {
                id: switchLabel
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("开启菜单栏图标管理", "Enable menu bar icon management")
                font: Fonts.brand(14, Font.Bold)
                color: Colors.primary
            }
        }

        Item {
            visible: !card.page.simple
            width: parent.width
            height: arrowPicker.height
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("点箭头时", "When clicking the arrow")
                font: Fonts.scaledSystem12
                color: Colors.secondary
            }
            SegmentedPicker {
                id: arrowPicker
                objectName: "drawerPicker"
                anchors.right: parent.right
                width: Math.max(260, wholeWidth)
                accessibleName: Lang.pick("点箭头时", "When clicking the arrow")
                options: [
                    { value: true, label: Lang.pick("下方弹出抽屉", "Show a drawer") },
                    { value: false, label: Lang.pick("原地展开", "Expand in place") }
                ]
                value: card.page.drawer
                onPicked: v => card.page.drawer = v
            }
        }

        Item {
            visible: !card.page.simple
            width: parent.width
            height: autoPicker.height
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.pick("展开后自动收起", "Auto-hide after showing")
                font: Fonts.scaledSystem12
                color: Colors.secondary
            }
            SegmentedPicker {
                id: autoPicker
                objectName: "autoCollapsePicker"
                anchors.right: parent.right
                width: Math.max(300, wholeWidth)
                accessibleName: Lang.pick("展开后自动收起", "Auto-hide after showing")
                options: [
                    { value: 5, label: Lang.pick("5 秒", "5 s") },
                    { value: 10, label: Lang.pick("10 秒", "10 s") },
                    { value: 30, label: Lang.pick("30 秒", "30 s") },
                    { value: 0, label: Lang.pick("不自动收起", "Never") }
                ]
                value: card.page.autoCollapse
                onPicked: v => card.page.autoCollapse = v
            }
        }
    }
}
